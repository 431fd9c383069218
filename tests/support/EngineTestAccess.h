#pragma once

// The tests' one way into the engine's internals: state that the public operations do not show
// (fade, frame clock, rings, band curves, published equaliser tables, display spectra), and the
// single steps of a frame on the engine's own buffers, for the tests of those steps.

#include "engine/SpectralStereoEngine.h"

class EngineTestAccess
{
public:
    explicit EngineTestAccess (SpectralStereoEngine& engineToOpen) : engine (engineToOpen) {}

    // ---- fade, smoothing and frame clock
    float wet() const { return engine.wet; }
    float wetStep() const { return engine.wetStep; }
    float& shapeSmoothed() { return engine.shapeSmoothed; }
    int hop() const { return engine.hop; }
    int hopCounter() const { return engine.hopCounter; }
    int inWrite() const { return engine.inWrite; }
    int outRead() const { return engine.outRead; }
    int bins() const { return engine.bins; }
    float binWidth() const { return engine.binWidth; }
    float scale() const { return engine.scale; }
    float eps() const { return engine.eps; }
    // Switches on or off with no fade, as a new preparation settles the latest switch.
    void switchAtOnce (bool on)
    {
        engine.setActive (on);
        engine.settleActive();
    }

    // Meters as a frame leaves them, for the processor's tests of their maxima.
    void setMeters (float punch, float sizzle)
    {
        engine.punchMeter = punch;
        engine.sizzleMeter = sizzle;
    }

    // ---- buffers
    const EngineBuffer<float>& inRing (int channel) const { return engine.inRing[(size_t) channel]; }
    const EngineBuffer<float>& outRing (int channel) const { return engine.outRing[(size_t) channel]; }
    const EngineBuffer<float>& window() const { return engine.window; }
    float* frame (int channel) { return engine.frame[(size_t) channel].get(); }
    float* mag (int channel) { return engine.mag[(size_t) channel].get(); }
    float* norm (int channel) { return engine.norm[(size_t) channel].get(); }
    float* prevSum() { return engine.prevSum.get(); }
    float* sumMag() { return engine.sumMag.get(); }
    int* calmCount() { return engine.calmCount.get(); }
    HartleyTransform& transform() { return *engine.hartleyTransform; }

    // ---- band curves and their edges
    const float* punchCurve() const { return engine.punchCurve.get(); }
    const float* sizzleCurve() const { return engine.sizzleCurve.get(); }
    int punchTopBin() const { return engine.punchTopBin; }
    int sizzleLoBin() const { return engine.sizzleLoBin; }
    int sizzleHiBin() const { return engine.sizzleHiBin; }

    // ---- equaliser: the tables frames read, as published last
    const EqualiserTables::Tables& publishedEqualiser() { return engine.equaliserTables.acquire(); }
    static float catmullRomAt (const EqualiserPoint* points, int numPoints, float u, int segment)
    {
        return SpectralStereoEngine::catmullRomAt (points, numPoints, u, segment);
    }

    // ---- display spectra
    int displayIndex() const { return engine.displayIndex.load(); }
    SpectralStereoEngine::DisplaySpectrum& displayBeingFilled()
    {
        return engine.displaySpectra[(size_t) engine.displayIndex.load()];
    }

    // ---- the per-bin loops the engine runs, and the steps of a frame on its own buffers
    const SpectralKernels::Kernels& kernels() const { return engine.kernels; }
    void analyseFrame() { engine.analyseFrame(); }
    void normalise (int channel)
    {
        engine.normaliseSpectrum (frame (channel), norm (channel), mag (channel), 0, engine.bins);
    }
    void applyStereoAlgorithm() { engine.applyStereoAlgorithm (mag (0), mag (1)); }
    // Synthesis with the newest published equaliser, as a frame starts with.
    void synthesise (int channel)
    {
        engine.eq = &engine.equaliserTables.acquire();
        engine.synthesiseChannel (frame (channel), norm (channel), mag (channel), 0, engine.bins);
    }

private:
    SpectralStereoEngine& engine;
};
