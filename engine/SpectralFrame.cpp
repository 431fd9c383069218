// The spectral steps of one frame: analysis and transient detection, normalisation, the
// stereo algorithms, and synthesis with equaliser, punch, sizzle, gain and display spectrum.
#include "engine/SpectralStereoEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
// Smoothstep of x clamped to [0, 1]; a quotient that is not a number counts as 0.
float smoothStep (float x) noexcept
{
    if (! (x > 0.0f))
        return 0.0f;
    x = std::min (x, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

constexpr float halfPi = 1.5707964f;
constexpr float pi = 3.1415927f;
constexpr float maxBalance = 0.99999899f;
} // namespace

void SpectralStereoEngine::computeBandCurves() noexcept
{
    const float w = sampleRate / (float) N;
    const float v = 1.0f / w;
    const float p = std::floor (240.0f * v);
    const float e = std::floor (50.0f / w);

    sizzleLoBin = (int) (11000.0f * v);
    sizzleHiBin = (int) (15000.0f * v);
    const float a = 7000.0f * v;
    const float b = 20050.0f * v;

    for (int k = 0; k < bins; ++k)
    {
        const float bin = (float) k;
        punchCurve[k] = smoothStep (bin / e) * smoothStep ((bin - p) / (e - p));
        sizzleCurve[k] = smoothStep ((bin - a) / ((float) sizzleLoBin - a))
                         * smoothStep ((bin - b) / ((float) sizzleHiBin - b));
    }

    punchTopBin = (int) p;
}

void SpectralStereoEngine::analyseFrame() noexcept
{
    for (int ch = 0; ch < channels; ++ch)
        hartleyTransform->forward (frame[ch].get());

    float* sums = sumMag.get();
    std::fill (sums, sums + bins, 0.0f);

    for (int ch = 0; ch < channels; ++ch)
    {
        const float* spectrum = frame[ch].get();
        float* magnitudes = mag[ch].get();
        for (int k = 0; k < bins; ++k)
        {
            const float re = spectrum[k];
            const float im = spectrum[k + bins];
            magnitudes[k] = std::sqrt (re * re + im * im + eps);
            sums[k] += magnitudes[k];
        }
    }

    float* previous = prevSum.get();
    int* calm = calmCount.get();
    for (int k = 0; k < bins; ++k)
    {
        const float ratio = sums[k] / (previous[k] + eps);
        previous[k] = sums[k];
        sums[k] = ratio;
        // A ratio that is not a number fails the test too: transient.
        calm[k] = ratio <= 1.5f ? calm[k] + 1 : 0;
    }
}

void SpectralStereoEngine::normaliseSpectrum (const float* frameData, float* normData, const float* magData,
                                              int firstBin, int endBin) const noexcept
{
    for (int k = firstBin; k < endBin; ++k)
    {
        const float inverse = 1.0f / (magData[k] + 1e-12f);
        normData[k] = frameData[k] * inverse;
        normData[k + bins] = frameData[k + bins] * inverse;
    }
}

void SpectralStereoEngine::applyStereoAlgorithm (float* magLeft, float* magRight) noexcept
{
    const int algo = algorithm;
    const float w = width;
    if (algo == 2 || w <= 1.0f)
        return;

    const int* calm = calmCount.get();
    const auto balance = [] (float l, float r) { return l > r ? r / l : l / r; };

    for (int k = 0; k < bins; ++k)
    {
        if (calm[k] <= 0)
            continue;

        float& L = magLeft[k];
        float& R = magRight[k];

        if (algo == 0)
        {
            const float q = std::min (balance (L, R), maxBalance);
            const float e = std::sin (halfPi - q * halfPi);
            const float f = (w - 1.0f) * (3.75f * e) + 1.0f;
            L *= f;
            R *= f;
        }
        else if (algo == 1)
        {
            const float q = std::min (balance (L, R), maxBalance);
            const float s = std::sin (pi - q * pi);
            const float f = 2.0f * (w - 1.0f) * s + 1.0f;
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
        else if (algo == 3)
        {
            const float d = std::clamp ((float) k * 0.041666668f - 0.33333334f, 0.0f, 1.0f);
            const float f = (w - 1.0f) * d * d * (3.0f - 2.0f * d) + 1.0f;
            const bool toLeft = (k & 16) != 0 || (k < 32 && (k & 2) != 0);
            if (toLeft)
            {
                L *= f;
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

void SpectralStereoEngine::synthesiseChannel (float* frameData, const float* normData, const float* magData,
                                              int firstBin, int endBin) noexcept
{
    const bool effectOn = wet > 0.0f;
    const float pa = effectOn ? punch - 1.0f : 0.0f;
    const float sa = effectOn ? sizzle - 1.0f : 0.0f;
    const float outputGain = gain;
    const int* calm = calmCount.get();
    float s0 = 0.0f;
    float s1 = 0.0f;

    for (int k = firstBin; k < endBin; ++k)
    {
        float m = magData[k];
        if (effectOn)
            m *= eqGainAt (k);

        const float g = calm[k] != 0 ? 1.0f : (1.0f + punchCurve[k] * pa) * (1.0f + sizzleCurve[k] * sa);
        const float v = g * m;

        if (k < punchTopBin)
            s0 += v;
        else if (k > sizzleLoBin && k < sizzleHiBin)
            s1 += v;

        float re = normData[k] * v * scale;
        float im = v * normData[k + bins] * scale;
        if (effectOn)
        {
            re *= outputGain;
            im *= outputGain;
        }
        frameData[k] = re;
        frameData[k + bins] = im;
    }

    // The display axis f = 40 + 20000 x^4 Hz; points past the half spectrum stay empty and a
    // point's upper neighbour is used only while it is inside.
    auto& display = displaySpectra[(size_t) displayIndex.load (std::memory_order_relaxed)];
    const float binsPerHz = 1.0f / binWidth;
    for (int i = 0; i < displaySize; ++i)
    {
        const float x = (float) i * (1.0f / (float) displaySize);
        const float x2 = x * x;
        const float pos = (x2 * x2 * 20000.0f + 40.0f) * binsPerHz;
        const int j = (int) pos;
        if (j >= bins)
            continue;

        const float t = pos - (float) j;
        const float a0 = (1.0f - t) * frameData[j];
        const float a1 = (1.0f - t) * frameData[j + bins];
        float b0 = 0.0f;
        float b1 = 0.0f;
        if (j + 1 < bins)
        {
            b0 = t * frameData[j + 1];
            b1 = t * frameData[j + 1 + bins];
        }
        display[(size_t) i] = display[(size_t) i] + (a0 * a0 + a1 * a1 + b0 * b0 + b1 * b1);
    }

    hartleyTransform->inverse (frameData);

    punchMeter = s0 / (float) N;
    sizzleMeter = s1 / (0.3f * (float) N);
}
