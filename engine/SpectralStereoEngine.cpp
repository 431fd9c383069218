#include "engine/SpectralStereoEngine.h"

#include "engine/AmplioraProAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// 1e-4 / 44100: the fade step per sample, scaled by the rate.
constexpr float fadeStepPerHz = 2.2675737e-9f;
constexpr float constructionRate = 44410.0f;
} // namespace

SpectralStereoEngine::SpectralStereoEngine (AmplioraProAudioProcessor& owner)
    : kernels (SpectralKernels::fastest())
    , sampleKernels (SampleKernels::fastest())
    , processor (&owner)
{
    prepare (constructionRate);
    eqGain = 0.0f;
    eps = 1e-12f;
}

SpectralStereoEngine::~SpectralStereoEngine()
{
    hartleyTransform.reset();
}

void SpectralStereoEngine::prepare (float newSampleRate)
{
    // A rate that is not a positive number keeps the previous one, so that frame size, band
    // edges and fade step stay defined.
    if (newSampleRate > 0.0f && newSampleRate <= std::numeric_limits<float>::max())
        sampleRate = newSampleRate;
    else if (! (sampleRate > 0.0f))
        sampleRate = constructionRate;
    newSampleRate = sampleRate;
    N = newSampleRate >= 96000.0f ? 8192 : (newSampleRate >= 48000.0f ? 4096 : 2048);
    outMask = inMask = 2 * N - 1;
    const int previousBins = bins;
    bins = N / 2;

    window.resize (N);
    prevSum.resize (bins);
    calmCount.resize (bins);
    sumMag.resize (bins);
    punchCurve.resize (bins);
    sizzleCurve.resize (bins);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        inRing[ch].resize (2 * N);
        outRing[ch].resize (2 * N);
        mag[ch].resize (bins);
        norm[ch].resize (N);
        frame[ch].resize (N + 1);
    }

    // Bins that no curve has reached yet pass at unity gain. The reset is left to the next
    // rebuild (requested below), so the tables keep a single writer.
    equaliserGeometry = EqualiserGeometry { bins, sampleRate / (float) N };
    if (bins > previousBins)
    {
        int from = unityFromBin.load();
        while (from > previousBins && ! unityFromBin.compare_exchange_weak (from, previousBins))
        {
        }
    }

    hartleyTransform = std::make_unique<HartleyTransform> (N);

    channels = 2;
    hopCounter = 0;
    inWrite = outRead = 0;
    wet = 1.0f;
    displayIndex.exchange (0);
    punchMeter = 0.0f;
    sizzleMeter = 0.0f;

    hop = N / 4;
    overlapLength = N - hop;
    binWidth = sampleRate / (float) N;
    scale = (float) (2 * hop) / ((float) N * (float) N);

    computeBandCurves();
    fillWindow (window.get(), N);
    processor->updateEqualiser();
    eq = &equaliserTables.acquire();
    clearRings();
}

void SpectralStereoEngine::fillWindow (float* windowData, int count) noexcept
{
    std::fill (windowData, windowData + count, 0.0f);
    const double angleStep = juce::MathConstants<double>::twoPi / (double) count;
    for (int i = 0; i < count; ++i)
        windowData[i] = (float) std::sqrt (0.5 - 0.5 * std::cos ((double) i * angleStep));
}

void SpectralStereoEngine::clearRings() noexcept
{
    inRing[0].clear();
    outRing[0].clear();
    inRing[1].clear();
    outRing[1].clear();
    hopCounter = 0;
    punchMeter = 0.0f;
    sizzleMeter = 0.0f;
}

void SpectralStereoEngine::processSample (float a, float b, float* outLeft, float* outRight) noexcept
{
    const float currentWidth = width;

    if (algorithm == 2 && currentWidth > 1.0f)
    {
        const float side = (a - b) * (currentWidth - 1.0f);
        const float mid = (a + b) * 0.5f;
        const float g = (1.45f - 0.3f * currentWidth) * gain;
        a = (mid + side) * g;
        b = (mid - side) * g;
    }

    inWrite = (inWrite + 1) & inMask;
    inRing[0][inWrite] = a + 1e-12f;
    inRing[1][inWrite] = b - 1e-12f;

    // The processed sample of the input N samples ago, the dry one's partner. The only frame still
    // to touch it (the one this call may run) adds its first value, weighted by window[0] = 0.
    outRead = (outRead + 1) & outMask;
    const int readPos = (outRead - N) & outMask;
    float l = outRing[0][readPos];
    float r = outRing[1][readPos];

    shapeSmoothed = shapeSmoothed * 0.999f + shapeTarget * 0.001f;
    const float s = shapeSmoothed;
    const float currentWet = wet;

    if (currentWet > 0.0f)
    {
        if (currentWidth < 1.0f)
        {
            const float p1 = 0.5f + 0.5f * currentWidth;
            const float q1 = 0.5f - 0.5f * currentWidth;
            const float newL = p1 * l + q1 * r;
            const float newR = q1 * l + p1 * r;
            l = newL;
            r = newR;
        }

        const auto cubic = [] (float x, float u) { return x * ((1.0f - u) + (u * 0.5f) * (3.0f - x * x)); };

        const float u1 = std::min (s, 1.0f);
        l = cubic (l, u1);
        r = cubic (r, u1);

        if (s > 0.5f)
        {
            const float u2 = s > 1.0f ? 1.0f : 2.0f * s - 1.0f;
            l = cubic (l, u2);
            r = cubic (r, u2);
        }

        if (s > 1.0f)
        {
            l = (2.0f - s) * l + (3.0f * s - 3.0f) * l / (2.0f * std::abs (l) + 1.0f);
            r = (2.0f - s) * r + (3.0f * s - 3.0f) * r / (2.0f * std::abs (r) + 1.0f);
        }
    }

    const int dryPos = (inWrite - N) & inMask;
    const float dL = inRing[0][dryPos];
    const float dR = inRing[1][dryPos];
    *outLeft = (l - dL) * currentWet + dL;
    *outRight = (r - dR) * currentWet + dR;

    advanceFade();

    if (++hopCounter >= hop)
    {
        hopCounter = 0;
        runFrame();
    }
}

void SpectralStereoEngine::process (float* left, float* right, int numSamples) noexcept
{
    // Runs up to the next hop boundary; the frame runs after the sample that completes a hop.
    while (numSamples > 0)
    {
        const int count = std::min (numSamples, hop - hopCounter);
        processRun (left, right, count);
        left += count;
        right += count;
        numSamples -= count;
        hopCounter += count;
        if (hopCounter >= hop)
        {
            hopCounter = 0;
            runFrame();
        }
    }
}

// The parameters are read once per run (a change from another thread lands at the next run, as
// if it had come a little later); an on/off request is taken at the run's first sample. The
// recurrences of shape smoothing and fade run sample by sample into short sequences, and the
// loops of sampleKernels do the rest.
void SpectralStereoEngine::processRun (float* left, float* right, int count) noexcept
{
    const float currentWidth = width;
    SampleKernels::Stretch stretch {};
    stretch.inputStage = algorithm == 2 && currentWidth > 1.0f;
    stretch.sideFactor = currentWidth - 1.0f;
    stretch.stageGain = (1.45f - 0.3f * currentWidth) * gain;
    stretch.narrow = currentWidth < 1.0f;
    stretch.direct = 0.5f + 0.5f * currentWidth;
    stretch.cross = 0.5f - 0.5f * currentWidth;
    const float shapeStep = shapeTarget * 0.001f;

    applyActiveRequest();

    constexpr int maxStretch = 256;
    float shapes[maxStretch];
    float mixes[maxStretch];
    const int ringSize = inMask + 1;

    for (int done = 0; done < count;)
    {
        const int writePos = (inWrite + 1) & inMask;
        const int readPos = (outRead + 1 - N) & outMask;
        const int dryPos = (writePos - N) & inMask;
        const int n = std::min ({ count - done, maxStretch, ringSize - writePos, ringSize - readPos, ringSize - dryPos });

        smoothShape (shapes, n, shapeStep);
        fadeMixes (mixes, n);

        stretch.inLeft = left + done;
        stretch.inRight = right + done;
        stretch.outLeft = left + done;
        stretch.outRight = right + done;
        stretch.ringLeft = inRing[0].get() + writePos;
        stretch.ringRight = inRing[1].get() + writePos;
        stretch.wetLeft = outRing[0].get() + readPos;
        stretch.wetRight = outRing[1].get() + readPos;
        stretch.dryLeft = inRing[0].get() + dryPos;
        stretch.dryRight = inRing[1].get() + dryPos;
        stretch.shape = shapes;
        stretch.wet = mixes;
        stretch.count = n;
        sampleKernels.process (stretch);

        inWrite = (inWrite + n) & inMask;
        outRead = (outRead + n) & outMask;
        done += n;
    }
}

// Once the smoothing reaches the value it maps onto itself, it stays there.
void SpectralStereoEngine::smoothShape (float* shapes, int count, float step) noexcept
{
    float s = shapeSmoothed;
    int i = 0;
    for (; i < count; ++i)
    {
        const float next = s * 0.999f + step;
        shapes[i] = next;
        if (next == s)
            break;
        s = next;
    }
    std::fill (shapes + i, shapes + count, s);
    shapeSmoothed = s;
}

// The mix of each sample is the value before its fade step.
void SpectralStereoEngine::fadeMixes (float* mixes, int count) noexcept
{
    int i = 0;
    for (; i < count && wetStep != 0.0f; ++i)
    {
        mixes[i] = wet;
        stepFade();
    }
    std::fill (mixes + i, mixes + count, wet);
}

void SpectralStereoEngine::advanceFade() noexcept
{
    applyActiveRequest();
    stepFade();
}

// An on/off request made since the previous sample starts its fade now, as if it had been made
// just before this sample's fade step.
void SpectralStereoEngine::applyActiveRequest() noexcept
{
    if (const uint32_t request = activeRequest.load (std::memory_order_relaxed); request != appliedActiveRequest)
    {
        appliedActiveRequest = request;
        startFade ((request & 1u) != 0);
    }
}

void SpectralStereoEngine::stepFade() noexcept
{
    const float step = wetStep;
    if (step == 0.0f)
        return;

    const float next = wet + step;
    if (next >= 1.0f)
    {
        wet = 1.0f;
        wetStep = 0.0f;
    }
    else if (next <= 0.0f)
    {
        wet = 0.0f;
        wetStep = 0.0f;
    }
    else
    {
        wet = next;
    }
}

void SpectralStereoEngine::processBypassedSample (float left, float right, float* outLeft,
                                                  float* outRight) noexcept
{
    outRing[0][outRead] = 0.0f;
    outRing[1][outRead] = 0.0f;
    inWrite = (inWrite + 1) & inMask;
    outRead = (outRead + 1) & outMask;
    inRing[0][inWrite] = left;
    inRing[1][inWrite] = right;

    const int dryPos = (inWrite - N) & inMask;
    *outLeft = inRing[0][dryPos];
    *outRight = inRing[1][dryPos];
}

void SpectralStereoEngine::setActive (bool on) noexcept
{
    uint32_t previous = activeRequest.load (std::memory_order_relaxed);
    while (! activeRequest.compare_exchange_weak (previous, ((previous | 1u) + 1u) | (on ? 1u : 0u),
                                                  std::memory_order_relaxed))
    {
    }
}

void SpectralStereoEngine::startFade (bool on) noexcept
{
    const float step = fadeStepPerHz * sampleRate;

    // At the target already, a fade that was running the other way is cancelled.
    if (on)
        wetStep = wet >= 1.0f ? 0.0f : step;
    else
        wetStep = wet <= 0.0f ? 0.0f : -step;
}

void SpectralStereoEngine::settleActive() noexcept
{
    // One read: the request applied and the state settled on are the same.
    appliedActiveRequest = activeRequest.load (std::memory_order_relaxed);
    wetStep = 0.0f;
    wet = (appliedActiveRequest & 1u) != 0 ? 1.0f : 0.0f;
}

void SpectralStereoEngine::runFrame() noexcept
{
    eq = &equaliserTables.acquire();

    for (size_t ch = 0; ch < 2; ++ch)
    {
        const float* ring = inRing[ch].get();
        float* frameData = frame[ch].get();
        const float* windowData = window.get();
        // The N samples before the newest lie in at most two runs of the ring.
        const int start = (inWrite - N) & inMask;
        const int firstRun = std::min (N, inMask + 1 - start);
        sampleKernels.window (frameData, windowData, ring + start, firstRun);
        sampleKernels.window (frameData + firstRun, windowData + firstRun, ring, N - firstRun);
    }

    analyseFrame();
    for (size_t ch = 0; ch < 2; ++ch)
        normaliseSpectrum (frame[ch].get(), norm[ch].get(), mag[ch].get(), 0, bins);
    applyStereoAlgorithm (mag[0].get(), mag[1].get());

    const int index = displayIndex.load (std::memory_order_relaxed);
    for (auto& value : displaySpectra[(size_t) index])
        value = 0.0f;

    for (size_t ch = 0; ch < 2; ++ch)
    {
        synthesiseChannel (frame[ch].get(), norm[ch].get(), mag[ch].get(), 0, bins);
        overlapAdd (ch);
    }

    displayIndex.exchange ((index + 1) & 3, std::memory_order_release);
}

void SpectralStereoEngine::overlapAdd (size_t channel) noexcept
{
    float* ring = outRing[channel].get();
    const float* frameData = frame[channel].get();
    const float* windowData = window.get();
    const int base = (outRead - N) & outMask;
    const int size = outMask + 1;

    // Frame positions from to to at ring position base + from, or, where it wraps, base + from - size.
    const auto part = [&] (auto loop, int from, int to, bool wrapped)
    {
        if (to > from)
            loop (ring + base + from - (wrapped ? size : 0), windowData + from, frameData + from, to - from);
    };

    // Each part in at most two runs of the ring.
    const int wrap = size - base; // first k that wraps
    const int addEnd = std::min (overlapLength, wrap);
    part (sampleKernels.addWindowed, 0, addEnd, false);
    part (sampleKernels.addWindowed, addEnd, overlapLength, true);
    const int overwriteEnd = std::max (overlapLength, std::min (N, wrap));
    part (sampleKernels.setWindowed, overlapLength, overwriteEnd, false);
    part (sampleKernels.setWindowed, overwriteEnd, N, true);
}

const SpectralStereoEngine::DisplaySpectrum& SpectralStereoEngine::latestDisplaySpectrum() const noexcept
{
    const int index = displayIndex.load (std::memory_order_acquire);
    return displaySpectra[(size_t) ((index - 1) & 3)];
}
