// The scalar reference loops of a spectral frame, and the choice of the kernels to run.
#include "engine/SpectralKernels.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace SpectralKernels
{
namespace scalar
{
namespace
{
float balanceOf (float l, float r) noexcept { return std::min (l > r ? r / l : l / r, maxBalance); }

// Counts frames since the last transient; stays at the maximum instead of overflowing.
int nextCalmCount (int count) noexcept { return count == INT_MAX ? count : count + 1; }
} // namespace

// Both channels' magnitudes add into ratio first; the second loop then turns each sum into its
// ratio to the previous frame's sum. The range arguments let the vector kernels finish their tail
// bins here.
void analyse (const Analysis& a, int firstBin, int endBin) noexcept
{
    const int bins = a.bins;
    // Zeroed first because both channels add into it.
    std::fill (a.ratio + firstBin, a.ratio + endBin, 0.0f);

    for (int ch = 0; ch < 2; ++ch)
    {
        const float* spectrum = a.frame[ch];
        float* magnitudes = a.mag[ch];
        for (int k = firstBin; k < endBin; ++k)
        {
            const float re = spectrum[k];
            // The imaginary part of bin k sits bins entries after its real part.
            const float im = spectrum[k + bins];
            magnitudes[k] = std::sqrt (re * re + im * im + a.eps);
            a.ratio[k] += magnitudes[k];
        }
    }

    for (int k = firstBin; k < endBin; ++k)
    {
        const float sum = a.ratio[k];
        // For example, a sum of 3 after 1.5 gives a ratio of about 2, which is above
        // calmRatioLimit, so the count resets to 0; an unchanged sum gives about 1 and the count
        // grows.
        const float ratio = sum / (a.prevSum[k] + a.eps);
        a.prevSum[k] = sum;
        a.ratio[k] = ratio;
        // A ratio that is not a number fails the test too: transient.
        a.calmCount[k] = ratio <= calmRatioLimit ? nextCalmCount (a.calmCount[k]) : 0;
    }
}

void normalise (const float* frame, float* norm, const float* mag, int firstBin, int endBin, int bins) noexcept
{
    for (int k = firstBin; k < endBin; ++k)
    {
        const float inverse = 1.0f / (mag[k] + normalisationOffset);
        norm[k] = frame[k] * inverse;
        norm[k + bins] = frame[k + bins] * inverse;
    }
}

void applyStereo (const Stereo& s, int firstBin, int endBin) noexcept
{
    const float widthAbove = s.width - 1.0f;

    for (int k = firstBin; k < endBin; ++k)
    {
        // Bins with a transient in this frame keep their magnitudes.
        if (s.calmCount[k] <= 0)
            continue;

        float& L = s.left[k];
        float& R = s.right[k];

        if (s.algorithm == 0)
        {
            // With equal channels the balance is capped near 1, so e is near 0 and f near 1. A
            // one-sided bin has balance 0, so e is 1 and f = 1 + 3.75(width − 1).
            const float e = std::sin (halfPi - balanceOf (L, R) * halfPi);
            const float f = widthAbove * (widenDepth * e) + 1.0f;
            L *= f;
            R *= f;
        }
        else if (s.algorithm == 1)
        {
            // This sine peaks at balance 0.5. The louder channel is multiplied and the quieter
            // divided, and equal channels stay as they are.
            const float e = std::sin (pi - balanceOf (L, R) * pi);
            const float f = 2.0f * widthAbove * e + 1.0f;
            if (L > R)
            {
                L *= f;
                R /= f;
            }
            else if (L < R)
            {
                L /= f;
                R *= f;
            }
        }
        else if (s.algorithm == 3)
        {
            // d ramps from 0 at bin 8 (8·0.0417 − 0.333) to 1 at bin 32, then is smoothstepped. At
            // bin 20, d = 0.5 and f = 1 + 0.5(width − 1).
            const float d = std::clamp ((float) k * monoSplitSlope - monoSplitOffset, 0.0f, 1.0f);
            const float f = widthAbove * (d * d) * (3.0f - 2.0f * d) + 1.0f;
            // Bins alternate side in blocks of 16; below bin 32, bit 1 also sends bins left. For
            // example, bins 6 and 17 go left and bin 8 goes right.
            const bool toLeft = (k & 16) != 0 || (k < 32 && (k & 2) != 0);
            if (toLeft)
            {
                L *= f;
                // Multiplying by 1/f rather than dividing is the rounding the vector kernels
                // reproduce.
                R *= 1.0f / f;
            }
            else
            {
                R *= f;
                L *= 1.0f / f;
            }
        }
    }
}

MeterSums synthesise (const Synthesis& s, int firstBin, int endBin, MeterSums sums) noexcept
{
    const int bins = s.bins;

    for (int k = firstBin; k < endBin; ++k)
    {
        float m = s.mag[k];
        if (s.effectOn)
        {
            const float pos = s.eqIndex[k];
            // A position beyond the last entry reads the last entry, as the vector kernels do.
            const int i = std::min ((int) pos, bins - 1);
            // eqIndex holds a fractional position in eqTable. For example, 3.25 blends entries 3
            // and 4 with t = 0.25.
            const float t = pos - (float) (int) pos;
            const int i2 = std::min (i + 1, bins - 1);
            m *= s.eqTable[i] + (s.eqTable[i2] - s.eqTable[i]) * t;
        }

        // Punch and sizzle boost only transient bins. Their amounts are 0 while the effect is off,
        // so g is 1 there.
        const float g = s.calmCount[k] != 0
                            ? 1.0f
                            : (1.0f + s.punchCurve[k] * s.punchAmount) * (1.0f + s.sizzleCurve[k] * s.sizzleAmount);
        const float v = g * m;

        // The meters sum the boosted magnitude before scale and gain. The else keeps any bin from
        // counting in both.
        if (k < s.punchTopBin)
            sums.punch += v;
        else if (k > s.sizzleLoBin && k < s.sizzleHiBin)
            sums.sizzle += v;

        // The products keep the reference order, which differs between re and im; float rounding
        // depends on it, and the vector kernels match it.
        float re = s.norm[k] * v * s.scale;
        float im = v * s.norm[k + bins] * s.scale;
        if (s.effectOn)
        {
            re *= s.gain;
            im *= s.gain;
        }
        s.frame[k] = re;
        s.frame[k + bins] = im;
    }

    return sums;
}

void displayPoints (const float* frame, int bins, float binsPerHz, float* points, int firstPoint,
                    int endPoint) noexcept
{
    for (int i = firstPoint; i < endPoint; ++i)
    {
        const float x = (float) i * displayStep;
        const float x2 = x * x;
        // x = i/512 gives f = 40 + 20000x⁴ Hz, converted to bins. For example, i = 256 gives x⁴ =
        // 0.0625, so 1290 Hz.
        const float pos = (x2 * x2 * displaySpan + displayBottom) * binsPerHz;

        // Past the half spectrum there is no bin (this also keeps a non-finite position out).
        if (! (pos < (float) bins))
        {
            points[i] = 0.0f;
            continue;
        }

        const int j = (int) pos;
        const float t = pos - (float) j;
        const float a0 = (1.0f - t) * frame[j];
        const float a1 = (1.0f - t) * frame[j + bins];
        float b0 = 0.0f;
        float b1 = 0.0f;
        if (j + 1 < bins)
        {
            b0 = t * frame[j + 1];
            b1 = t * frame[j + 1 + bins];
        }
        points[i] = a0 * a0 + a1 * a1 + b0 * b0 + b1 * b1;
    }
}
} // namespace scalar

namespace
{
void analyseAll (const Analysis& a) noexcept { scalar::analyse (a, 0, a.bins); }

void applyStereoAll (const Stereo& s) noexcept { scalar::applyStereo (s, 0, s.bins); }

// Synthesis runs only over the caller's bin range, with both sums starting at 0.
MeterSums synthesiseAll (const Synthesis& s) noexcept { return scalar::synthesise (s, s.firstBin, s.endBin, {}); }

void displayAll (const float* frame, int bins, float binsPerHz, float* points) noexcept
{
    scalar::displayPoints (frame, bins, binsPerHz, points, 0, numDisplayPoints);
}

constexpr Kernels scalarKernels { analyseAll, scalar::normalise, applyStereoAll, synthesiseAll, displayAll };

// Kind::scalar yields null, so kernels() falls back to the reference table.
const Kernels* vectorKernels (Kind kind) noexcept
{
    switch (kind)
    {
        case Kind::sse2:
            return vector::sse2();
        case Kind::avx2:
            return vector::avx2();
        case Kind::scalar:
            break;
    }
    return nullptr;
}
} // namespace

bool isAvailable (Kind kind) noexcept { return kind == Kind::scalar || vectorKernels (kind) != nullptr; }

const Kernels& kernels (Kind kind) noexcept
{
    const auto* chosen = vectorKernels (kind);
    return chosen != nullptr ? *chosen : scalarKernels;
}

const Kernels& fastest() noexcept
{
    // A function-local static, so the CPU query and the choice run once; AVX2 is preferred, then
    // SSE2, then scalar.
    static const Kernels& chosen = isAvailable (Kind::avx2)   ? kernels (Kind::avx2)
                                   : isAvailable (Kind::sse2) ? kernels (Kind::sse2)
                                                              : scalarKernels;
    return chosen;
}
} // namespace SpectralKernels
