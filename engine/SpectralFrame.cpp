// The spectral steps of one frame: analysis and transient detection, normalisation, the
// stereo algorithms, and synthesis with equaliser, punch, sizzle, gain and display spectrum.
// The per-bin loops are SpectralKernels; these steps gather their inputs from the engine.
#include "engine/SpectralStereoEngine.h"

#include "engine/SpectralKernels.h"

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
} // namespace

void SpectralStereoEngine::computeBandCurves() noexcept
{
    const float w = sampleRate / (float) N;
    const float v = 1.0f / w;
    const float p = std::floor (240.0f * v);
    const float e = std::floor (50.0f / w);

    const float sizzleLo = std::trunc (11000.0f * v);
    const float sizzleHi = std::trunc (15000.0f * v);
    const float a = 7000.0f * v;
    const float b = 20050.0f * v;

    for (int k = 0; k < bins; ++k)
    {
        const float bin = (float) k;
        punchCurve[k] = smoothStep (bin / e) * smoothStep ((bin - p) / (e - p));
        sizzleCurve[k] = smoothStep ((bin - a) / (sizzleLo - a)) * smoothStep ((bin - b) / (sizzleHi - b));
    }

    // The edges only bound the meters' sums; an edge beyond the spectrum (a band above the
    // Nyquist frequency, or a very low rate) is held at its end, which counts the same bins.
    const auto toBin = [this] (float edge) { return (int) std::min (edge, (float) bins); };
    sizzleLoBin = toBin (sizzleLo);
    sizzleHiBin = toBin (sizzleHi);
    punchTopBin = toBin (p);
}

void SpectralStereoEngine::analyseFrame() noexcept
{
    for (int ch = 0; ch < channels; ++ch)
        hartleyTransform->forward (frame[(size_t) ch].get());

    kernels.analyse ({ { frame[0].get(), frame[1].get() },
                                          { mag[0].get(), mag[1].get() },
                                          sumMag.get(),
                                          prevSum.get(),
                                          calmCount.get(),
                                          bins,
                                          eps });
}

void SpectralStereoEngine::normaliseSpectrum (const float* frameData, float* normData, const float* magData,
                                              int firstBin, int endBin) const noexcept
{
    kernels.normalise (frameData, normData, magData, firstBin, endBin, bins);
}

void SpectralStereoEngine::applyStereoAlgorithm (float* magLeft, float* magRight) noexcept
{
    const int algo = algorithm;
    const float w = width;
    if (algo == 2 || w <= 1.0f)
        return;

    kernels.applyStereo ({ magLeft, magRight, calmCount.get(), bins, algo, w });
}

void SpectralStereoEngine::synthesiseChannel (float* frameData, const float* normData, const float* magData,
                                              int firstBin, int endBin) noexcept
{
    const bool effectOn = wet > 0.0f;

    const auto sums = kernels.synthesise ({ frameData,
                                            normData,
                                            magData,
                                            calmCount.get(),
                                            punchCurve.get(),
                                            sizzleCurve.get(),
                                            eq->gain.data(),
                                            eq->index.data(),
                                            firstBin,
                                            endBin,
                                            bins,
                                            effectOn,
                                            effectOn ? punch - 1.0f : 0.0f,
                                            effectOn ? sizzle - 1.0f : 0.0f,
                                            scale,
                                            gain,
                                            punchTopBin,
                                            sizzleLoBin,
                                            sizzleHiBin });

    // Both channels add into the spectrum that this frame fills.
    float points[SpectralKernels::numDisplayPoints];
    kernels.displayPoints (frameData, bins, 1.0f / binWidth, points);
    auto& display = displaySpectra[(size_t) displayIndex.load (std::memory_order_relaxed)];
    for (int i = 0; i < displaySize; ++i)
        display[(size_t) i] = display[(size_t) i] + points[i];

    hartleyTransform->inverse (frameData);

    punchMeter = sums.punch / (float) N;
    sizzleMeter = sums.sizzle / (0.3f * (float) N);
}
