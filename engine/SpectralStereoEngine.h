#pragma once

#include "engine/EngineBuffer.h"
#include "engine/EqualiserPoint.h"
#include "engine/EqualiserTables.h"
#include "engine/HartleyTransform.h"
#include "engine/RelaxedAtomic.h"

#include <array>
#include <atomic>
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

    void prepare (float newSampleRate);
    void processSample (float left, float right, float* outLeft, float* outRight) noexcept;

    // The processed path over a block, in place: left and right hold the input samples and
    // receive the output; the same samples as processSample one after the other.
    void process (float* left, float* right, int numSamples) noexcept;

    void processBypassedSample (float left, float right, float* outLeft, float* outRight) noexcept;

    // Starts the fade into (true) or out of (false) the effect.
    void setActive (bool on) noexcept;

    // Ends any fade and puts the mix fully on or fully off at once.
    void setActiveImmediately (bool on) noexcept;

    // Rebuilds the equaliser tables from points sorted by x; fewer than two points keep them.
    // Callers serialise rebuilds among themselves.
    void setEqualiserCurve (const EqualiserPoint* points, int numPoints) noexcept;

    // The display spectrum the editor should read: the one completed most recently.
    const DisplaySpectrum& latestDisplaySpectrum() const noexcept;

    // ---- fade state
    RelaxedAtomic<float> wet { 1.0f };
    RelaxedAtomic<float> wetStep { 0.0f };
    float sampleRate = 0.0f;

    // ---- parameters in engine units, written by the processor on any thread
    RelaxedAtomic<float> eqGain { 0.0f };

    int N = 0;
    int outMask = 0;
    int inMask = 0;
    int bins = 0;

    RelaxedAtomic<float> punch { 0.0f };
    RelaxedAtomic<float> sizzle { 0.0f };
    RelaxedAtomic<float> shapeTarget { 0.0f };
    float shapeSmoothed = 0.0f;
    RelaxedAtomic<float> gain { 1.0f };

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

    // Meters of the latest frame, read by the processor after each block.
    RelaxedAtomic<float> punchMeter { 0.0f };
    RelaxedAtomic<float> sizzleMeter { 0.0f };

    // Filled in rotation by the frames, read by the editor's render thread.
    std::array<DisplaySpectrum, numDisplaySpectra> displaySpectra;

    EngineBuffer<float> sumMag;

    // Equaliser gain and bin-index tables: rebuilt aside, read by frames through `eq`.
    EqualiserTables equaliserTables;
    const EqualiserTables::Tables* eq = nullptr;
    int unityFromBin = EqualiserTables::maxBins; // entries from here to bins await unity gain

    float eps = 1e-12f;
    RelaxedAtomic<float> width { 1.0f };
    RelaxedAtomic<int> algorithm { 0 };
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

    // ---- equaliser curve helpers
    static float catmullRomAt (const EqualiserPoint* points, int numPoints, float u, int segment) noexcept;
    float eqGainAt (int bin) const noexcept;

private:
    void runFrame() noexcept;
    void overlapAdd (size_t channel) noexcept;
    static void fillWindow (float* windowData, int count) noexcept;
    void clearRings() noexcept;
    void advanceFade() noexcept;

    JUCE_DECLARE_NON_COPYABLE (SpectralStereoEngine)
};
