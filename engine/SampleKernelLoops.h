#pragma once

// The loops of SampleKernels, written once and compiled for each target by the kernel sources.
// Branch-free per sample, so that the compiler vectorises them.

#include "engine/SampleKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace SampleKernels
{
namespace
{
inline float cubic (float x, float u) noexcept { return x * ((1.0f - u) + (u * 0.5f) * (3.0f - x * x)); }

inline void writeInput (const Stretch& s) noexcept
{
    if (s.inputStage)
    {
        for (int i = 0; i < s.count; ++i)
        {
            const float a = s.inLeft[i];
            const float b = s.inRight[i];
            const float side = (a - b) * s.sideFactor;
            const float mid = (a + b) * 0.5f;
            s.ringLeft[i] = (mid + side) * s.stageGain + 1e-12f;
            s.ringRight[i] = (mid - side) * s.stageGain - 1e-12f;
        }
    }
    else
    {
        for (int i = 0; i < s.count; ++i)
        {
            s.ringLeft[i] = s.inLeft[i] + 1e-12f;
            s.ringRight[i] = s.inRight[i] - 1e-12f;
        }
    }
}

// The waveshaper of a shape amount: a first cubic, a second one above 0.5, a soft clip above 1.
inline float shaped (float x, float amount) noexcept
{
    x = cubic (x, amount < 1.0f ? amount : 1.0f);
    const float second = cubic (x, amount > 1.0f ? 1.0f : 2.0f * amount - 1.0f);
    x = amount > 0.5f ? second : x;
    const float clipped = (2.0f - amount) * x + (3.0f * amount - 3.0f) * x / (2.0f * std::abs (x) + 1.0f);
    return amount > 1.0f ? clipped : x;
}

// The outputs are the host's buffer, never a ring or a sequence: nothing here overlaps.
template <bool narrow>
inline void writeOutput (const float* __restrict wetLeft, const float* __restrict wetRight,
                         const float* __restrict dryLeft, const float* __restrict dryRight,
                         const float* __restrict shape, const float* __restrict wet,
                         float* __restrict outLeft, float* __restrict outRight, int count, float direct,
                         float cross) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const float l = wetLeft[i];
        const float r = wetRight[i];
        float pl = l;
        float pr = r;
        if constexpr (narrow)
        {
            pl = direct * l + cross * r;
            pr = cross * l + direct * r;
        }

        const float amount = shape[i];
        pl = shaped (pl, amount);
        pr = shaped (pr, amount);

        // The processed signal only while the effect is (partly) on.
        const float mix = wet[i];
        const float wl = mix > 0.0f ? pl : l;
        const float wr = mix > 0.0f ? pr : r;
        const float dl = dryLeft[i];
        const float dr = dryRight[i];
        outLeft[i] = (wl - dl) * mix + dl;
        outRight[i] = (wr - dr) * mix + dr;
    }
}

inline void processStretch (const Stretch& s) noexcept
{
    writeInput (s);
    const auto output = s.narrow ? writeOutput<true> : writeOutput<false>;
    output (s.wetLeft, s.wetRight, s.dryLeft, s.dryRight, s.shape, s.wet, s.outLeft, s.outRight, s.count,
            s.direct, s.cross);
}

inline void windowRun (float* __restrict frame, const float* __restrict window, const float* __restrict ring,
                       int count) noexcept
{
    for (int k = 0; k < count; ++k)
        frame[k] = window[k] * ring[k];
}

inline void addWindowedRun (float* __restrict ring, const float* __restrict window,
                            const float* __restrict frame, int count) noexcept
{
    for (int k = 0; k < count; ++k)
        ring[k] += window[k] * frame[k];
}

inline void setWindowedRun (float* __restrict ring, const float* __restrict window,
                            const float* __restrict frame, int count) noexcept
{
    for (int k = 0; k < count; ++k)
        ring[k] = window[k] * frame[k];
}

// Bit tests rather than std::isfinite/isnan, so the checks survive -ffinite-math-only builds.
inline uint32_t bitsOf (float x) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

inline float finiteOrZero (float x) noexcept { return (bitsOf (x) & 0x7f800000u) != 0x7f800000u ? x : 0.0f; }

// Clamps to [-1, 1]; NaN becomes 0.
inline float clampOutput (float x) noexcept
{
    const bool notANumber = (bitsOf (x) & 0x7fffffffu) > 0x7f800000u;
    x = x < -1.0f ? -1.0f : x;
    x = x > 1.0f ? 1.0f : x;
    return notANumber ? 0.0f : x;
}

inline void sanitiseRun (float* __restrict left, float* __restrict right, int count, bool mono) noexcept
{
    for (int i = 0; i < count; ++i)
        left[i] = finiteOrZero (left[i]);
    if (mono)
        std::memcpy (right, left, (size_t) count * sizeof (float));
    else
        for (int i = 0; i < count; ++i)
            right[i] = finiteOrZero (right[i]);
}

// The peak taken on the magnitudes' bit patterns: for floats of +0 and above (no clamped value is
// a NaN) they order as the values do, and an integer maximum vectorises where a float one may not.
inline float clampChannel (float* __restrict samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        samples[i] = clampOutput (samples[i]);

    uint32_t peakBits = 0;
    for (int i = 0; i < count; ++i)
        peakBits = std::max (peakBits, bitsOf (samples[i]) & 0x7fffffffu);

    float peak;
    std::memcpy (&peak, &peakBits, sizeof peak);
    return peak;
}

inline Peaks clampRun (float* __restrict left, float* __restrict right, int count) noexcept
{
    return {clampChannel (left, count), clampChannel (right, count)};
}

constexpr Kernels loopKernels{processStretch, windowRun,   addWindowedRun,
                              setWindowedRun, sanitiseRun, clampRun};
} // namespace
} // namespace SampleKernels
