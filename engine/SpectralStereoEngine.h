#pragma once

#include "engine/EngineBuffer.h"
#include "engine/EqualiserPoint.h"
#include "engine/EqualiserTables.h"
#include "engine/HartleyTransform.h"
#include "engine/RelaxedAtomic.h"
#include "engine/SampleKernels.h"
#include "engine/SpectralKernels.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class AmplioraProAudioProcessor;

// The processing core: input rings, a short-time spectral frame every quarter frame
// (window, Hartley transform, analysis, stereo algorithm, equaliser, transient shaping,
// inverse transform, overlap-add), and per sample the narrowing, waveshaping, dry/wet mix and
// on/off fade. Parameter fields are written from any thread; everything else belongs to the
// audio thread, except prepare, which runs while no audio is processed.
class SpectralStereoEngine
{
public:
    static constexpr int displaySize = 512;
    static constexpr int numDisplaySpectra = 4;
    using DisplaySpectrum = std::array<RelaxedAtomic<float>, displaySize>;

    explicit SpectralStereoEngine (AmplioraProAudioProcessor& owner);
    ~SpectralStereoEngine();

    // Sizes and clears the engine for the rate; a rate that is not a positive number keeps the
    // previous one.
    void prepare (float newSampleRate);
    // The processed path for one sample pair: the reference that process matches bit for bit.
    void processSample (float left, float right, float* outLeft, float* outRight) noexcept;

    // The processed path over a block, in place: left and right hold the input samples and
    // receive the output, the same as processSample sample after sample, in runs up to each hop
    // boundary. Parameters and on/off requests are taken at the start of each run.
    void process (float* left, float* right, int numSamples) noexcept;

    void processBypassedSample (float left, float right, float* outLeft, float* outRight) noexcept;

    // Any thread: asks for the fade into (true) or out of (false) the effect. The audio thread
    // starts it at its next processed sample (process: at the start of its next run, at most a
    // hop later); of several calls in between, the last one counts.
    void setActive (bool on) noexcept;

    // Ends any fade and puts the mix fully on or fully off at once, as the latest request asks;
    // only while no audio runs. A request made after it fades as usual.
    void settleActive() noexcept;

    // Rebuilds the equaliser tables from points sorted by x; fewer than two points keep the
    // curve, and the bins' positions in it follow the frame size in any case. Callers serialise
    // rebuilds among themselves; prepare may run meanwhile.
    void setEqualiserCurve (const EqualiserPoint* points, int numPoints) noexcept;

    // The display spectrum the editor should read: the one completed most recently.
    const DisplaySpectrum& latestDisplaySpectrum() const noexcept;

    // Frame size N (2048, 4096 or 8192), the latency in samples.
    int getFrameSize() const noexcept { return N; }

    // Meters of the latest frame, read by the processor after each block.
    float getPunchMeter() const noexcept { return punchMeter; }
    float getSizzleMeter() const noexcept { return sizzleMeter; }

    // ---- parameters in engine units, written by the processor on any thread
    RelaxedAtomic<float> eqGain { 0.0f };
    RelaxedAtomic<float> punch { 0.0f };
    RelaxedAtomic<float> sizzle { 0.0f };
    RelaxedAtomic<float> shapeTarget { 0.0f };
    RelaxedAtomic<float> gain { 1.0f };
    RelaxedAtomic<float> width { 1.0f };
    RelaxedAtomic<int> algorithm { 0 };

private:
    // Tests reach the internals through this one class (tests/support/EngineTestAccess.h).
    friend class EngineTestAccess;

    // The per-bin loops, chosen once for this CPU when the engine is made.
    const SpectralKernels::Kernels& kernels;
    // The per-sample loops and the ring loops, chosen alike.
    const SampleKernels::Kernels& sampleKernels;

    // ---- fade state, written by the audio thread only (and by prepare)
    float wet = 1.0f;
    float wetStep = 0.0f;
    float sampleRate = 0.0f;

    int N = 0;
    int outMask = 0;
    int inMask = 0;
    int bins = 0;
    float shapeSmoothed = 0.0f;

    int hop = 0;
    float scale = 0.0f;
    float binWidth = 0.0f;
    int inWrite = 0;
    int outRead = 0;
    int hopCounter = 0;
    AmplioraProAudioProcessor* processor = nullptr;
    int overlapLength = 0;

    std::array<EngineBuffer<float>, 2> inRing;
    std::array<EngineBuffer<float>, 2> outRing;
    std::array<EngineBuffer<float>, 2> frame;
    std::array<EngineBuffer<float>, 2> mag;
    std::array<EngineBuffer<float>, 2> norm;
    EngineBuffer<float> window;
    EngineBuffer<float> prevSum;
    EngineBuffer<int> calmCount;
    EngineBuffer<float> punchCurve;
    EngineBuffer<float> sizzleCurve;
    std::unique_ptr<HartleyTransform> hartleyTransform;

    RelaxedAtomic<float> punchMeter { 0.0f };
    RelaxedAtomic<float> sizzleMeter { 0.0f };

    // Filled in rotation by the frames, read by the editor's render thread.
    std::array<DisplaySpectrum, numDisplaySpectra> displaySpectra;

    EngineBuffer<float> sumMag;

    // Equaliser gain and bin-index tables: rebuilt aside, read by frames through `eq`.
    EqualiserTables equaliserTables;
    const EqualiserTables::Tables* eq = nullptr;

    // What a rebuild, which may run on another thread while prepare runs, needs of the
    // preparation: published together, so a rebuild sees one consistent pair.
    struct alignas (8) EqualiserGeometry
    {
        int bins = 0;
        float binWidth = 0.0f;
    };
    RelaxedAtomic<EqualiserGeometry> equaliserGeometry;
    // Entries from here to bins await unity gain: lowered by prepare, taken by the next rebuild.
    std::atomic<int> unityFromBin { EqualiserTables::maxBins };

    float eps = 1e-12f;
    int channels = 2;
    int punchTopBin = 0;
    int sizzleLoBin = 0;
    int sizzleHiBin = 0;
    std::atomic<int> displayIndex { 0 };

    // ---- frame steps
    void computeBandCurves() noexcept;
    void analyseFrame() noexcept;
    void normaliseSpectrum (const float* frameData, float* normData, const float* magData, int firstBin,
                            int endBin) const noexcept;
    void applyStereoAlgorithm (float* magLeft, float* magRight) noexcept;
    void synthesiseChannel (float* frameData, const float* normData, const float* magData, int firstBin,
                            int endBin) noexcept;

    static float catmullRomAt (const EqualiserPoint* points, int numPoints, float u, int segment) noexcept;

    void runFrame() noexcept;
    void overlapAdd (size_t channel) noexcept;
    static void fillWindow (float* windowData, int count) noexcept;
    void clearRings() noexcept;
    void advanceFade() noexcept;
    void applyActiveRequest() noexcept;
    void stepFade() noexcept;
    void processRun (float* left, float* right, int count) noexcept;
    void smoothShape (float* shapes, int count, float step) noexcept;
    void fadeMixes (float* mixes, int count) noexcept;
    void startFade (bool on) noexcept;

    // The latest on/off request: a count of requests in the upper bits, the state in bit 0.
    std::atomic<uint32_t> activeRequest { 1 };
    uint32_t appliedActiveRequest = 1; // audio thread

    JUCE_DECLARE_NON_COPYABLE (SpectralStereoEngine)
};
