// The frame steps of the engine: band curves, transient detection, stereo algorithms, synthesis
// (equaliser, punch, sizzle, gain), meters and the display spectrum.
#include "engine/AmplioraProAudioProcessor.h"
#include "support/EngineTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
class SpectralFrame : public ::testing::Test
{
protected:
    AmplioraProAudioProcessor processor;
    // The processor is declared first, so it is built before this reference and the test access
    // that are bound to its engine; reordering these members would bind them to an unbuilt engine.
    SpectralStereoEngine& engine = *processor.engine;
    EngineTestAccess internals { engine };

    // The frame size follows the rate, as the band table shows (44.1 kHz gives 2048, 96 kHz gives
    // 8192). Tests that never call this use the frame size of the freshly constructed engine.
    void prepare (double rate) { processor.prepareToPlay (rate, 512); }

    float* frame (int ch) { return internals.frame (ch); }
    float* mag (int ch) { return internals.mag (ch); }

    // Deterministic noise in both frames (independent channels), scaled by amplitude.
    void fillNoise (float amplitude, unsigned seed = 7)
    {
        // A fixed seed gives the same noise on every call with the same seed. Two calls with one
        // amplitude therefore give identical frames, and a doubled amplitude doubles every bin;
        // the transient tests rely on both.
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
        // The right channel continues the generator's sequence after the left one, so the two
        // channels differ.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < engine.getFrameSize(); ++i)
                frame (ch)[i] = amplitude * uniform (rng);
    }

    // A unit impulse of the given heights at index 0: every Hartley value of the spectrum is
    // that height, so every bin has the same magnitude.
    void fillImpulse (float left, float right)
    {
        // The whole frame is cleared first so that index 0 is the only non-zero value left.
        for (int ch = 0; ch < 2; ++ch)
            std::fill (frame (ch), frame (ch) + engine.getFrameSize(), 0.0f);
        frame (0)[0] = left;
        frame (1)[0] = right;
    }

    void analyseAndNormalise()
    {
        // Normalisation reads the magnitudes that analysis has just written, so the two calls must
        // come in this order.
        internals.analyseFrame();
        for (int ch = 0; ch < 2; ++ch)
            internals.normalise (ch);
    }

    void synthesiseBoth()
    {
        for (int ch = 0; ch < 2; ++ch)
            internals.synthesise (ch);
    }

    // The output spectrum that the last synthesis produced, recovered from its time-domain frame
    // and divided by the synthesis scale and N: for a neutral synthesis it is the input spectrum.
    std::vector<float> outputSpectrum (int ch)
    {
        // N + 1 values are copied, the frame's length. The two values of bin k sit at k and k +
        // bins, as the gain and display tests read them.
        std::vector<float> spectrum (frame (ch), frame (ch) + engine.getFrameSize() + 1);
        internals.transform().forward (spectrum.data());
        for (auto& value : spectrum)
            value /= internals.scale() * (float) engine.getFrameSize();
        return spectrum;
    }
};

// ---- band curves

struct BandCase
{
    // Sample rate passed to prepare.
    double rate;
    // Frame size expected at that rate.
    int N;
    // Rate divided by N: for example 44100 / 2048 = 21.533203. The 88.2 kHz and 96 kHz rows double
    // both rate and N, so they keep the width and every bin index of the row above.
    float binWidth;
    // First bin at which the punch curve is exactly 1; the bin below it is only partly up.
    int e;
    // Expected punch top bin: from here to the end the punch curve is 0.
    int p;
    // Fractional lower end of the sizzle slope: bins up to its whole part are 0, and the next bin
    // is above 0.
    float a;
    // First bin of the flat part where the sizzle curve is 1.
    int sizzleLo;
    // Last bin of that flat part, inclusive.
    int sizzleHi;
    // Fractional upper end: the bin at its whole part is just above 0 (below 0.01), and every bin
    // after it is 0.
    float b;
};

// Lets gtest label each parameter by its rate in test names and failure output.
void PrintTo (const BandCase& c, std::ostream* os) { *os << c.rate << " Hz"; }

class BandCurves : public SpectralFrame, public ::testing::WithParamInterface<BandCase>
{
};

TEST_P (BandCurves, EdgesAndShapeMatchTheRate)
{
    const auto c = GetParam();
    prepare (c.rate);

    ASSERT_EQ (engine.getFrameSize(), c.N);
    EXPECT_NEAR (internals.binWidth(), c.binWidth, 1e-5f);
    EXPECT_EQ (internals.punchTopBin(), c.p);
    EXPECT_EQ (internals.sizzleLoBin(), c.sizzleLo);
    EXPECT_EQ (internals.sizzleHiBin(), c.sizzleHi);

    const float* punch = internals.punchCurve();
    // The punch curve is 0 at bin 0.
    EXPECT_EQ (punch[0], 0.0f);
    EXPECT_GT (punch[c.e - 1], 0.0f);
    EXPECT_LT (punch[c.e - 1], 1.0f);
    EXPECT_EQ (punch[c.e], 1.0f); // 50 Hz
    EXPECT_GT (punch[c.p - 1], 0.0f);
    // ASSERT stops at the first bad bin instead of reporting every bin after it.
    for (int k = c.p; k < internals.bins(); ++k)
        ASSERT_EQ (punch[k], 0.0f) << "bin " << k;

    const float* sizzle = internals.sizzleCurve();
    // Truncation gives the whole bins: for 325.08, bins 0 to 325 must be 0 and bin 326 must be
    // rising.
    const int aBin = (int) c.a;
    const int bBin = (int) c.b;
    for (int k = 0; k <= aBin; ++k)
        ASSERT_EQ (sizzle[k], 0.0f) << "bin " << k;
    EXPECT_GT (sizzle[aBin + 1], 0.0f);
    for (int k = c.sizzleLo; k <= c.sizzleHi; ++k)
        ASSERT_EQ (sizzle[k], 1.0f) << "bin " << k;
    EXPECT_GT (sizzle[bBin], 0.0f);
    EXPECT_LT (sizzle[bBin], 0.01f);
    for (int k = bBin + 1; k < internals.bins(); ++k)
        ASSERT_EQ (sizzle[k], 0.0f) << "bin " << k;
}

INSTANTIATE_TEST_SUITE_P (Rates, BandCurves,
                          ::testing::Values (BandCase { 44100, 2048, 21.533203f, 2, 11, 325.08f, 510, 696, 931.12f },
                                             BandCase { 48000, 4096, 11.71875f, 4, 20, 597.33f, 938, 1280, 1710.93f },
                                             BandCase { 88200, 4096, 21.533203f, 2, 11, 325.08f, 510, 696, 931.12f },
                                             BandCase { 96000, 8192, 11.71875f, 4, 20, 597.33f, 938, 1280, 1710.93f }));

// Rates outside the table above: at 22.05 kHz the sizzle band reaches beyond the Nyquist
// frequency, at 384 kHz the punch band ends at bin 5. The edges stay inside the spectrum and the
// curves inside 0..1.
TEST_F (SpectralFrame, BandCurvesAtUnusualRatesStayInsideTheSpectrum)
{
    struct Case
    {
        double rate;
        int punchTop;
        int sizzleLo;
        int sizzleHi;
        // At 22.05 kHz the flat sizzle band runs to the top bin, so the top value is 1. At 384 kHz
        // the band ends below the top, so it is 0.
        float sizzleAtTheTop;
    };
    // One fixture is prepared twice at different rates, so the second case also checks that
    // re-preparing rebuilds the edges and curves.
    for (const auto c : { Case { 22050.0, 22, 1021, 1024, 1.0f }, Case { 384000.0, 5, 234, 320, 0.0f } })
    {
        SCOPED_TRACE (c.rate);
        prepare (c.rate);
        EXPECT_EQ (internals.punchTopBin(), c.punchTop);
        EXPECT_EQ (internals.sizzleLoBin(), c.sizzleLo);
        EXPECT_EQ (internals.sizzleHiBin(), c.sizzleHi);
        for (const float* curve : { internals.punchCurve(), internals.sizzleCurve() })
            EXPECT_TRUE (std::all_of (curve, curve + internals.bins(), [] (float x) { return x >= 0.0f && x <= 1.0f; }));
        EXPECT_NEAR (internals.sizzleCurve()[internals.bins() - 1], c.sizzleAtTheTop, 0.01f);
        // Together with the range check, this shows that the punch edge at 384 kHz falls on bin 5.
        EXPECT_EQ (internals.punchCurve()[c.punchTop], 0.0f);
    }
}

// ---- transient detection

TEST_F (SpectralFrame, FirstFrameIsTransientThenSteadyLevelsAreCalmAndGrowthIsTransientOnce)
{
    // Uses the same seed each time, so only the amplitude changes between frames.
    const auto analyse = [this] (float amplitude)
    {
        fillNoise (amplitude);
        internals.analyseFrame();
    };
    // Counts the bins whose calm count equals the expected value.
    const auto countCalm = [this] (int expected)
    {
        int matching = 0;
        for (int k = 0; k < internals.bins(); ++k)
            matching += internals.calmCount()[k] == expected ? 1 : 0;
        return matching;
    };

    analyse (0.5f); // a new engine has no previous sums
    EXPECT_EQ (countCalm (0), internals.bins());

    // An identical frame gives every bin a ratio of 1. That is calm, so each count goes from 0 to
    // 1. sumMag holds that ratio of this frame's sum to the previous one.
    analyse (0.5f);
    EXPECT_EQ (countCalm (1), internals.bins());
    for (int k = 0; k < internals.bins(); ++k)
        ASSERT_NEAR (internals.sumMag()[k], 1.0f, 1e-6f);

    // A ratio of 2 exceeds 1.5, so every bin is transient and its count resets to 0.
    analyse (1.0f); // every bin doubles
    EXPECT_EQ (countCalm (0), internals.bins());

    // Each further calm frame adds 1 to every count.
    analyse (1.0f);
    EXPECT_EQ (countCalm (1), internals.bins());
    analyse (1.0f);
    EXPECT_EQ (countCalm (2), internals.bins());

    // A ratio of 0.2 is below the threshold, so falling levels keep counting up, to 3.
    analyse (0.1f); // falling levels stay calm
    EXPECT_EQ (countCalm (3), internals.bins());
}

TEST_F (SpectralFrame, GrowthOfExactlyOneAndAHalfIsCalmAndAnyMoreIsTransient)
{
    fillNoise (0.5f);
    internals.analyseFrame();
    fillNoise (0.5f);
    internals.analyseFrame(); // all calm, prevSum holds this frame's sums
    // The next frame uses the same noise, so its sums equal these copied values exactly.
    const std::vector<float> sums (internals.prevSum(), internals.prevSum() + internals.bins());

    // For every bin, a previous sum that makes the ratio exactly 1.5 (even bins) or the next
    // float above it (odd bins).
    const float eps = internals.eps();
    std::vector<int> chosen;
    for (int k = 0; k < internals.bins(); ++k)
    {
        const float target = (k % 2) == 0 ? 1.5f : std::nextafter (1.5f, 2.0f);
        // Starting guess. The loop then moves it one float at a time, up to 16 steps: upward while
        // the quotient is too high, downward while it is too low.
        float previous = sums[(size_t) k] / 1.5f;
        for (int step = 0; step < 16 && sums[(size_t) k] / (previous + eps) != target; ++step)
            previous = std::nextafter (previous, sums[(size_t) k] / (previous + eps) > target ? 1e30f : 0.0f);
        // Bins where no float gives the target exactly keep their true previous sum and are not
        // checked.
        if (sums[(size_t) k] / (previous + eps) == target)
        {
            internals.prevSum()[k] = previous;
            chosen.push_back (k);
        }
    }
    // Requires more than a quarter of the bins to hit their target, so the checks below cannot
    // pass on an empty set.
    ASSERT_GT ((int) chosen.size(), internals.bins() / 4);

    fillNoise (0.5f);
    internals.analyseFrame();
    int evenChecked = 0;
    for (const int k : chosen)
    {
        if ((k % 2) == 0)
        {
            ++evenChecked;
            // A ratio of exactly 1.5 counts as calm: the threshold is inclusive, and the count
            // rises from 1 to 2.
            ASSERT_EQ (internals.sumMag()[k], 1.5f) << "bin " << k;
            ASSERT_EQ (internals.calmCount()[k], 2) << "bin " << k;
        }
        else
        {
            // One float above 1.5 is already transient, so the count resets to 0.
            ASSERT_EQ (internals.calmCount()[k], 0) << "bin " << k;
        }
    }
    EXPECT_GT (evenChecked, 0);

    // prevSum now holds this frame's real sums, so the same noise gives a ratio of 1 in every
    // chosen bin.
    fillNoise (0.5f); // the level holds: calm again
    internals.analyseFrame();
    for (const int k : chosen)
        ASSERT_GT (internals.calmCount()[k], 0) << "bin " << k;
}

// ---- stereo algorithms

struct StereoCase
{
    const char* name;
    // In these cases 0 widens, 1 pans and 3 splits. 2 and 7 leave the magnitudes unchanged.
    int algorithm;
    float width;
    float left;
    float right;
    // Sets every bin's calm count to 5 or 0. Every transient case expects its input back
    // unchanged.
    bool calm;
    float expectedLeft;
    float expectedRight;
    // Zero demands an exact match.
    float tolerance; // relative
};

void PrintTo (const StereoCase& c, std::ostream* os) { *os << c.name; }

class StereoAlgorithms : public SpectralFrame, public ::testing::WithParamInterface<StereoCase>
{
};

TEST_P (StereoAlgorithms, ChangeCalmBinsBy)
{
    const auto c = GetParam();
    // Sets the parameters directly, without prepare, so the default frame size is used.
    engine.algorithm = c.algorithm;
    engine.width = c.width;

    const int bin = 100; // where "Mono Split" is at full depth too
    for (int k = 0; k < internals.bins(); ++k)
    {
        mag (0)[k] = c.left;
        mag (1)[k] = c.right;
        internals.calmCount()[k] = c.calm ? 5 : 0;
    }
    internals.applyStereoAlgorithm();

    // For example, "widen one-sided" (1 and 1e-6) scales both channels by 4.75 and keeps their
    // ratio. "Pan left-leaning" (2 and 1) multiplies left by 3 and right by 1/3.
    EXPECT_NEAR (mag (0)[bin], c.expectedLeft, c.tolerance * std::abs (c.expectedLeft)) << c.name;
    EXPECT_NEAR (mag (1)[bin], c.expectedRight, c.tolerance * std::abs (c.expectedRight)) << c.name;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, StereoAlgorithms,
    ::testing::Values (StereoCase { "widen one-sided", 0, 2.0f, 1.0f, 1e-6f, true, 4.75f, 4.75e-6f, 1e-5f },
                       StereoCase { "widen centred", 0, 2.0f, 0.5f, 0.5f, true, 0.500003f, 0.500003f, 1e-6f },
                       StereoCase { "widen half-way width", 0, 1.5f, 1e-6f, 2.0f, true, 2.875e-6f, 5.75f, 1e-5f },
                       StereoCase { "widen transient", 0, 2.0f, 1.0f, 1e-6f, false, 1.0f, 1e-6f, 0.0f },
                       StereoCase { "pan left-leaning", 1, 2.0f, 2.0f, 1.0f, true, 6.0f, 1.0f / 3.0f, 1e-5f },
                       StereoCase { "pan right-leaning", 1, 2.0f, 1.0f, 2.0f, true, 1.0f / 3.0f, 6.0f, 1e-5f },
                       StereoCase { "pan centred", 1, 2.0f, 0.7f, 0.7f, true, 0.7f, 0.7f, 0.0f },
                       StereoCase { "pan one-sided", 1, 2.0f, 1.0f, 1e-6f, true, 1.0f, 1e-6f, 1e-5f },
                       StereoCase { "pan transient", 1, 2.0f, 2.0f, 1.0f, false, 2.0f, 1.0f, 0.0f },
                       StereoCase { "input-stage algorithm", 2, 2.0f, 2.0f, 1.0f, true, 2.0f, 1.0f, 0.0f },
                       StereoCase { "unknown algorithm", 7, 2.0f, 2.0f, 1.0f, true, 2.0f, 1.0f, 0.0f },
                       StereoCase { "neutral width", 0, 1.0f, 1.0f, 1e-6f, true, 1.0f, 1e-6f, 0.0f },
                       StereoCase { "split at neutral width", 3, 1.0f, 1.0f, 1.0f, true, 1.0f, 1.0f, 0.0f },
                       StereoCase { "split bin 100 goes right", 3, 2.0f, 1.0f, 1.0f, true, 0.5f, 2.0f, 1e-6f },
                       StereoCase { "split transient", 3, 2.0f, 1.0f, 1.0f, false, 1.0f, 1.0f, 0.0f }),
    [] (const auto& testCase)
    {
        // Spaces and hyphens become underscores, the only punctuation gtest accepts in parameter
        // names.
        juce::String name (testCase.param.name);
        return name.replaceCharacter (' ', '_').replaceCharacter ('-', '_').toStdString();
    });

TEST_F (SpectralFrame, MonoSplitSendsBlocksOfBinsToAlternateSides)
{
    engine.algorithm = 3;
    engine.width = 2.0f;
    for (int k = 0; k < internals.bins(); ++k)
    {
        mag (0)[k] = 1.0f;
        mag (1)[k] = 1.0f;
        // A count of 1 already counts as calm; the case table uses 5.
        internals.calmCount()[k] = 1;
    }
    internals.applyStereoAlgorithm();

    // The lowest nine bins are left alone.
    for (int k = 0; k <= 8; ++k)
    {
        EXPECT_EQ (mag (0)[k], 1.0f) << "bin " << k;
        EXPECT_EQ (mag (1)[k], 1.0f) << "bin " << k;
    }

    // Below bin 32 the side is chosen per bin: 16–31 lean left, and so do bins with bit 1 set,
    // such as 10, 11, 14 and 15. Bins 9, 12 and 13 lean right.
    const auto leftBelow32 = [] (int k) { return (k >= 16 && k < 32) || (k & 2) != 0; };
    for (int k = 9; k < 32; ++k)
    {
        const bool left = leftBelow32 (k);
        EXPECT_EQ (mag (0)[k] > 1.0f, left) << "bin " << k;
        EXPECT_EQ (mag (1)[k] > 1.0f, ! left) << "bin " << k;
        // One side's gain is the inverse of the other's, though below bin 32 it need not reach the
        // full width.
        EXPECT_NEAR (mag (0)[k] * mag (1)[k], 1.0f, 1e-6f) << "bin " << k;
    }

    // From bin 32 on, the depth is full: the gains are exactly width and 1/width, and the side
    // alternates every 16 bins. Bin 100 is in block 6, which goes right, as the "split bin 100"
    // case expects.
    for (int k = 32; k < 128; ++k)
    {
        const bool left = ((k / 16) % 2) == 1; // 32–47 right, 48–63 left, …
        EXPECT_EQ (mag (0)[k], left ? 2.0f : 0.5f) << "bin " << k;
        EXPECT_EQ (mag (1)[k], left ? 0.5f : 2.0f) << "bin " << k;
    }
}

// ---- synthesis

TEST_F (SpectralFrame, NeutralSynthesisReturnsTheFrameScaledByOneHalf)
{
    prepare (48000.0);
    fillNoise (0.3f);
    // The input is copied before processing overwrites the frame.
    const std::vector<float> input (frame (1), frame (1) + engine.getFrameSize());

    analyseAndNormalise();
    internals.applyStereoAlgorithm();
    synthesiseBoth();

    float largestError = 0.0f;
    for (int i = 0; i < engine.getFrameSize(); ++i)
        largestError = std::max (largestError, std::abs (frame (1)[i] - 0.5f * input[(size_t) i]));
    // The error bound is relative to the noise amplitude of 0.3.
    EXPECT_LT (largestError, 0.3f * 1e-5f);
}

struct GainCase
{
    const char* name;
    float punch;
    float sizzle;
    float gain;
    // Applied through switchAtOnce before the frame is processed.
    bool effectOn;
    // Analyses the impulse a second time, so every ratio is 1 and every bin is calm.
    bool calm;
    bool eqBoost; // a flat +12 dB curve instead of 0 dB
};

void PrintTo (const GainCase& c, std::ostream* os) { *os << c.name; }

class TransientGains : public SpectralFrame, public ::testing::WithParamInterface<GainCase>
{
};

// Every bin's gain, seen through an impulse whose spectrum is flat: the output spectrum divided
// by the input is the bin's total gain.
TEST_P (TransientGains, ApplyPerBinAsSpecified)
{
    const auto c = GetParam();
    prepare (44100.0);
    engine.punch = c.punch;
    engine.sizzle = c.sizzle;
    engine.gain = c.gain;
    internals.switchAtOnce (c.effectOn);
    if (c.eqBoost)
    {
        // Two points at the same height give a flat curve. That is +12 dB, a linear factor of
        // 10^(12/20) ≈ 3.98.
        const EqualiserPoint top[] = { { 0.0f, 1.0f, false }, { 1.0f, 1.0f, false } };
        engine.setEqualiserCurve (top, 2);
    }

    const float height = 0.25f;
    fillImpulse (height, height);
    internals.analyseFrame(); // a new engine: every bin transient
    if (c.calm)
    {
        fillImpulse (height, height);
        internals.analyseFrame();
    }
    for (int ch = 0; ch < 2; ++ch)
        internals.normalise (ch);
    synthesiseBoth();

    const auto spectrum = outputSpectrum (0);
    // A transient bin's gain is (1 + punch curve · p) · (1 + sizzle curve · s). So it is punch
    // where only the punch curve is 1, sizzle in the flat sizzle band, and 1 where both curves are
    // 0. A punch of −1 at the peak therefore turns the sign over.
    const float p = engine.punch - 1.0f;
    const float s = engine.sizzle - 1.0f;
    const float eq = c.eqBoost ? std::pow (10.0f, 12.0f / 20.0f) : 1.0f;
    // Bin 0 is skipped. Both values of each bin, at k and k + bins, must carry the same gain.
    for (int k = 1; k < internals.bins(); ++k)
    {
        float expected = 1.0f;
        if (c.effectOn)
        {
            const float transient = c.calm ? 1.0f
                                           : (1.0f + internals.punchCurve()[k] * p) * (1.0f + internals.sizzleCurve()[k] * s);
            // With the effect off, the expected gain stays 1 even though gain is 2 and the
            // equaliser is boosted: all three are bypassed.
            expected = transient * eq * c.gain;
        }
        // Relative tolerance 2e-4, but never tighter than 2e-4 absolute for gains near 0.
        ASSERT_NEAR (spectrum[(size_t) k] / height, expected, 2e-4f * std::max (1.0f, std::abs (expected)))
            << c.name << ", bin " << k;
        ASSERT_NEAR (spectrum[(size_t) (k + internals.bins())] / height, expected,
                     2e-4f * std::max (1.0f, std::abs (expected)))
            << c.name << ", bin " << k;
    }

    // The spot checks of the table above, at 44.1 kHz.
    if (c.effectOn && ! c.calm && ! c.eqBoost && c.gain == 1.0f)
    {
        // The sizzle curve is 0 at bin 2 (it is 0 up to bin 325), so the peak's gain is punch
        // alone.
        const float peak = spectrum[2] / height; // bin 2 is 50 Hz: the punch curve's peak
        // Bin 600 lies inside the flat sizzle band 510–696, and beyond the punch top at bin 11, so
        // its gain is sizzle alone.
        const float highs = spectrum[600] / height; // 12.9 kHz
        EXPECT_NEAR (peak, c.punch, 2e-4f * std::max (1.0f, std::abs (c.punch))) << c.name;
        EXPECT_NEAR (highs, c.sizzle, 2e-4f * c.sizzle) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, TransientGains,
    ::testing::Values (GainCase { "neutral", 0.99999988f, 1.0f, 1.0f, true, false, false },
                       GainCase { "full_sizzle", 0.99999988f, 25.0f, 1.0f, true, false, false },
                       GainCase { "no_punch_inverts_the_peak", -1.0f, 1.0f, 1.0f, true, false, false },
                       GainCase { "full_punch_and_sizzle", 10.3137083f, 25.0f, 1.0f, true, false, false },
                       GainCase { "calm_bins_ignore_punch_and_sizzle", 10.3137083f, 25.0f, 1.0f, true, true, false },
                       GainCase { "gain_and_equaliser", 3.0f, 9.0f, 2.0f, true, false, true },
                       GainCase { "effect_off_applies_none", 10.3137083f, 25.0f, 2.0f, false, false, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// ---- meters

TEST_F (SpectralFrame, MetersSumTheRightChannelsBands)
{
    prepare (48000.0);
    engine.sizzle = 25.0f;
    const float height = 0.5f;
    // Only the right channel's height of 0.5 enters the expected values below; the left channel's
    // 2 must not show in the meters.
    fillImpulse (2.0f, height);
    analyseAndNormalise(); // all transient
    synthesiseBoth();

    // Both values of each right bin equal the height, so its magnitude is sqrt(0.25 + 0.25 + eps)
    // ≈ 0.7071.
    const float m = std::sqrt (2.0f * height * height + internals.eps());
    const int punchBins = internals.punchTopBin();
    // Only the bins strictly between the sizzle edges count: hi − lo − 1. At 48 kHz that is 1280 −
    // 938 − 1 = 341.
    const int sizzleBins = internals.sizzleHiBin() - internals.sizzleLoBin() - 1;
    // Punch meter: the magnitudes of the bins below the punch top, summed and divided by N.
    EXPECT_NEAR (engine.getPunchMeter(), (float) punchBins * m / (float) engine.getFrameSize(), 1e-5f * engine.getPunchMeter());
    // Sizzle meter: the sum over the inner sizzle bins, times the sizzle setting of 25, divided by
    // 0.3 · N.
    EXPECT_NEAR (engine.getSizzleMeter(), 25.0f * (float) sizzleBins * m / (0.3f * (float) engine.getFrameSize()),
                 1e-5f * engine.getSizzleMeter());
}

TEST_F (SpectralFrame, ALeftOnlySignalLeavesTheMetersAtTheRightChannelsFloor)
{
    prepare (44100.0);
    fillNoise (0.5f);
    // With the right channel silent, each of its bins keeps only the floor magnitude, whatever the
    // left channel holds.
    std::fill (frame (1), frame (1) + engine.getFrameSize(), 0.0f);
    analyseAndNormalise();
    synthesiseBoth();

    const float floor = std::sqrt (internals.eps()); // 1e-6
    const float punchExpected = (float) internals.punchTopBin() * floor / (float) engine.getFrameSize();
    const float sizzleExpected = (float) (internals.sizzleHiBin() - internals.sizzleLoBin() - 1) * floor / (0.3f * (float) engine.getFrameSize());
    EXPECT_NEAR (engine.getPunchMeter(), punchExpected, 1e-5f * punchExpected);
    EXPECT_NEAR (engine.getSizzleMeter(), sizzleExpected, 1e-5f * sizzleExpected);
}

// ---- display spectrum

struct DisplayCase
{
    double rate;
    // Index of the display point, 0 to 511.
    int point;
    float expectedPosition; // in bins; < 0: above the half spectrum
};

void PrintTo (const DisplayCase& c, std::ostream* os) { *os << c.rate << " Hz, point " << c.point; }

class DisplayAxis : public SpectralFrame, public ::testing::WithParamInterface<DisplayCase>
{
};

// A spectrum whose first value at bin k is k (second value 0) shows each point's position:
// ((1 − t)·j)² + (t·(j + 1))² at j + t.
TEST_P (DisplayAxis, PointsSampleTheirNeighbouringBins)
{
    const auto c = GetParam();
    prepare (c.rate);
    const int bins = internals.bins();
    // The bin's value is k and its magnitude sqrt(k² + eps) matches, and every bin is calm.
    // Synthesis therefore passes bin k through as k times the scale.
    for (int k = 0; k < bins; ++k)
    {
        frame (0)[k] = (float) k;
        frame (0)[k + bins] = 0.0f;
        mag (0)[k] = std::sqrt ((float) k * (float) k + internals.eps());
        internals.calmCount()[k] = 1;
    }
    internals.normalise (0);
    auto& display = internals.displayBeingFilled();
    // Cleared, so only this synthesis's contribution is read.
    for (auto& value : display)
        value = 0.0f;
    internals.synthesise (0);

    const float x = (float) c.point / 512.0f;
    // Point frequency 40 + 20000 · x⁴ Hz divided by the bin width. For example, point 256 at 44.1
    // kHz gives (40 + 1250) / 21.53 ≈ 59.91.
    const double position = (40.0 + 20000.0 * std::pow ((double) x, 4.0)) / (c.rate / engine.getFrameSize());
    // The display holds squared values, so dividing by the scale squared leaves the squared bin
    // values.
    const float shown = display[(size_t) c.point] / (internals.scale() * internals.scale());
    if (c.expectedPosition < 0.0f)
    {
        // At 32 kHz, points from 484 on fall beyond the last bin and must show 0.
        EXPECT_GE (position, (double) bins);
        EXPECT_EQ (shown, 0.0f);
        return;
    }

    EXPECT_NEAR (position, c.expectedPosition, 0.05);
    const int j = (int) position;
    const double t = position - j;
    // The upper neighbour counts only while it is still inside the spectrum.
    const double upper = j + 1 < bins ? t * (j + 1) : 0.0;
    const double expected = std::pow ((1.0 - t) * j, 2.0) + std::pow (upper, 2.0);
    EXPECT_NEAR (shown, expected, 1e-4 * expected);
}

INSTANTIATE_TEST_SUITE_P (Points, DisplayAxis,
                          ::testing::Values (DisplayCase { 44100.0, 0, 1.858f }, DisplayCase { 44100.0, 511, 923.4f },
                                             DisplayCase { 44100.0, 256, 59.91f },
                                             DisplayCase { 96000.0, 511, 1696.77f },
                                             DisplayCase { 32000.0, 483, 1016.3f },
                                             DisplayCase { 32000.0, 484, -1.0f },
                                             DisplayCase { 32000.0, 511, -1.0f }));

TEST_F (SpectralFrame, BothChannelsAddIntoTheDisplaySpectrum)
{
    prepare (44100.0);
    fillNoise (0.2f);
    analyseAndNormalise();
    auto& display = internals.displayBeingFilled();
    for (auto& value : display)
        value = 0.0f;

    internals.synthesise (0);
    std::vector<float> leftOnly;
    // A copy of the display after the left channel alone.
    for (auto& value : display)
        leftOnly.push_back (value);
    internals.synthesise (1);

    int grown = 0;
    for (size_t i = 0; i < leftOnly.size(); ++i)
    {
        EXPECT_GE (display[i], leftOnly[i]);
        grown += display[i] > leftOnly[i] ? 1 : 0;
    }
    // The right noise is non-zero, so each of the 512 points must grow strictly, not just stay
    // level.
    EXPECT_EQ (grown, 512);
}
} // namespace
