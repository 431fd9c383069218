/*
 * Tests the spectral stereo engine one sample at a time through a prepared processor. The main
 * checks are that neutral settings return the input delayed by exactly one frame of n samples, and
 * that the on/off fade takes a fixed number of samples and can reverse midway. The file also
 * covers the per-sample narrowing, shaping and mid/side stages, bypass and re-preparation.
 * EngineTest prepares the processor before each test changes any setting. Tests drive
 * processSample or processBypassedSample and read internal state through inside(engine): the wet
 * level and its step, ring positions, the hop counter and the display index. The
 * rate-parameterised cases repeat the latency, fade, ring and frame-clock checks at 44.1, 48 and
 * 96 kHz.
 */
#include "engine/AmplioraProAudioProcessor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
using namespace harness;

// The engine inside a processor, prepared for a rate with neutral settings: width 1, gain 1,
// punch exactly 1, sizzle 1, no shape, flat equaliser at 0 dB.
class EngineTest : public testing::Test
{
protected:
    // n is read after preparation because the tests use it both as the latency and as half the
    // ring length.
    void prepare (double rate)
    {
        processor.prepareToPlay (rate, 512);
        engine.punch = 1.0f;
        n = engine.getFrameSize();
    }

    Processor processor;
    // Binds to the processor's engine. processor is declared first, so it is constructed before
    // this reference is taken; swapping the two declarations would bind to an unconstructed
    // object.
    SpectralStereoEngine& engine = *processor.engine;
    int n = 0;
};

// ---------------------------------------------------------------------------------------------
// Rate-dependent behaviour

struct RateCase
{
    double rate;
    // The number of processSample calls a full fade takes. It scales inversely with the rate:
    // 10000 × 44100 / 48000 = 9187.5, which becomes 9188, and 96 kHz gives 4594.
    int fadeSamples;
};

class EngineAtRate : public EngineTest, public testing::WithParamInterface<RateCase>
{
};

TEST_P (EngineAtRate, NeutralSettingsGiveTheInputAfterTheLatency)
{
    // Every algorithm value from 0 to 3 must be transparent at neutral settings.
    for (int algorithm = 0; algorithm < 4; ++algorithm)
    {
        SCOPED_TRACE (algorithm);
        // Preparing inside the loop clears the rings, so each algorithm starts from silence.
        prepare (GetParam().rate);
        engine.algorithm = algorithm;

        // Silent for the first N samples, then the input again within float rounding: the
        // processed path is as late as the dry path and the latency, not a sample later.
        const auto input = noise (3 * n + 17, 0.5f);
        const auto output = runEngine (engine, input);
        EXPECT_LT (maxDelayedError (output.left, input.left, n), 2e-6f);
        EXPECT_LT (maxDelayedError (output.right, input.right, n), 2e-6f);
    }
}

TEST_P (EngineAtRate, FadeTakesItsNumberOfSamples)
{
    prepare (GetParam().rate);
    // Counts calls until the wet level equals the target exactly. The 100000 cap turns a fade that
    // never lands exactly into a failed count rather than an endless loop.
    const auto samplesUntil = [this] (float target)
    {
        int count = 0;
        for (float l, r; inside (engine).wet() != target && count < 100000; ++count)
            engine.processSample (0.0f, 0.0f, &l, &r);
        return count;
    };

    engine.setActive (false);
    EXPECT_EQ (samplesUntil (0.0f), GetParam().fadeSamples);
    // Once the target is reached the step must be zero, so the fade stops rather than
    // overshooting.
    EXPECT_EQ (inside (engine).wetStep(), 0.0f);

    engine.setActive (true);
    EXPECT_EQ (samplesUntil (1.0f), GetParam().fadeSamples);
    EXPECT_EQ (inside (engine).wetStep(), 0.0f);
}

// The processed path reads each output sample one frame after its input, before the frame of
// that call runs. That frame's first value, weighted by window[0] = 0, is the only one still to
// land on it, so no frame may change the sample once read, whatever the settings.
TEST_P (EngineAtRate, ProcessedSampleIsCompleteWhenRead)
{
    prepare (GetParam().rate);
    engine.width = 2.0f;
    engine.punch = 6.0f;
    engine.sizzle = 12.0f;
    auto input = noise (4 * n, 0.3f);
    for (size_t i = 0; i < input.left.size(); i += 1500) // transients for punch and sizzle
        for (size_t k = i; k < std::min (i + 100, input.left.size()); ++k)
            input.left[k] *= 3.0f;

    int changed = 0;
    for (size_t i = 0; i < input.left.size(); ++i)
    {
        // The slot this call reads: the one after the position of the previous call.
        const int slot = (inside (engine).outRead() + 1 - n) & (2 * n - 1);
        const float before[] = { inside (engine).outRing (0).get()[slot],
                                 inside (engine).outRing (1).get()[slot] };
        float l, r;
        engine.processSample (input.left[i], input.right[i], &l, &r);
        for (int ch = 0; ch < 2; ++ch)
            changed += bitsOf (inside (engine).outRing (ch).get()[slot]) != bitsOf (before[ch]);
    }
    EXPECT_EQ (changed, 0);
}

// The fade mixes the processed and dry paths sample for sample. At neutral settings they carry
// the same signal, so even a tone at a quarter of the rate, where a one-sample offset between
// them would cost 3 dB half way, comes through the fade out and back in unchanged.
TEST_P (EngineAtRate, FadeOverAHighToneKeepsItsLevel)
{
    prepare (GetParam().rate);
    const int fade = GetParam().fadeSamples;
    auto input = silence (2 * n + 2 * fade);
    for (size_t i = 0; i < input.left.size(); ++i)
    {
        // A phase of i + 0.5 quarter-turns gives the repeating pattern 0.354, 0.354, -0.354,
        // -0.354. This is a quarter-rate tone that never sits on a zero crossing.
        input.left[i] = 0.5f * (float) std::sin (juce::MathConstants<double>::halfPi * ((double) i + 0.5));
        // The right channel is the inverse of the left, so the tone is entirely side signal.
        input.right[i] = -input.left[i];
    }

    auto output = silence (input.size());
    const auto run = [&] (int from, int to)
    {
        for (auto i = (size_t) from; i < (size_t) to; ++i)
            engine.processSample (input.left[i], input.right[i], &output.left[i], &output.right[i]);
    };
    // Two frames run first, so the output already carries the delayed input before the fade
    // starts.
    run (0, 2 * n);
    engine.setActive (false);
    // Half a fade moves wet from 1 to about 0.5, which the next line confirms.
    run (2 * n, 2 * n + fade / 2);
    ASSERT_NEAR (inside (engine).wet(), 0.5f, 1e-3f);
    engine.setActive (true);
    // The remaining 1.5 fades leave room to climb back from 0.5 to exactly 1.
    run (2 * n + fade / 2, input.size());
    ASSERT_EQ (inside (engine).wet(), 1.0f);

    EXPECT_LT (maxDelayedError (output.left, input.left, n), 2e-6f);
    EXPECT_LT (maxDelayedError (output.right, input.right, n), 2e-6f);
}

TEST_P (EngineAtRate, DisplayIndexCountsFramesModuloFour)
{
    prepare (GetParam().rate);
    float l, r;
    for (int frame = 1; frame <= 9; ++frame)
    {
        for (int i = 1; i < inside (engine).hop(); ++i)
            engine.processSample (0.1f, 0.2f, &l, &r);
        // The index advances only on the hop-th call of each frame and wraps after 3.
        EXPECT_EQ (inside (engine).displayIndex(), (frame - 1) % 4); // not before the hop-th call
        engine.processSample (0.1f, 0.2f, &l, &r);
        EXPECT_EQ (inside (engine).displayIndex(), frame % 4);
    }

    // Preparing again must reset the frame count to 0.
    prepare (GetParam().rate);
    EXPECT_EQ (inside (engine).displayIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P (Rates, EngineAtRate,
                          testing::Values (RateCase { 44100.0, 10000 }, RateCase { 48000.0, 9188 },
                                           RateCase { 96000.0, 4594 }));

// ---------------------------------------------------------------------------------------------
// The on/off fade

TEST_F (EngineTest, SwitchingOnHalfWayReversesTheFadeAtOnce)
{
    prepare (44100.0);
    float l, r;
    engine.setActive (false);
    // At 44.1 kHz a full fade is 10000 samples, so 5000 calls reach the midpoint.
    for (int i = 0; i < 5000; ++i)
        engine.processSample (0.0f, 0.0f, &l, &r);
    const float halfWay = inside (engine).wet();
    EXPECT_NEAR (halfWay, 0.5f, 1e-3f);

    engine.setActive (true);
    engine.processSample (0.0f, 0.0f, &l, &r);
    // One sample after switching on, wet is already rising; it does not first finish falling.
    EXPECT_GT (inside (engine).wet(), halfWay);
    // 5001 calls bound the climb back from 0.5, so a stuck fade ends the loop.
    for (int i = 1; i < 5001 && inside (engine).wet() < 1.0f; ++i)
        engine.processSample (0.0f, 0.0f, &l, &r);
    EXPECT_EQ (inside (engine).wet(), 1.0f);
    EXPECT_EQ (inside (engine).wetStep(), 0.0f);
}

TEST_F (EngineTest, SwitchingToTheStateItIsInChangesNothing)
{
    prepare (44100.0);
    float l, r;

    engine.setActive (true);
    // Switching on while already on must not start a fade.
    EXPECT_EQ (inside (engine).wetStep(), 0.0f);

    // A fade-out cancelled before any sample went through: still fully wet.
    engine.setActive (false);
    engine.setActive (true);
    for (int i = 0; i < 100; ++i)
        engine.processSample (0.0f, 0.0f, &l, &r);
    EXPECT_EQ (inside (engine).wet(), 1.0f);
    EXPECT_EQ (inside (engine).wetStep(), 0.0f);

    // The same when fully dry.
    inside (engine).switchAtOnce (false);
    engine.setActive (true);
    engine.setActive (false);
    for (int i = 0; i < 100; ++i)
        engine.processSample (0.0f, 0.0f, &l, &r);
    EXPECT_EQ (inside (engine).wet(), 0.0f);
    EXPECT_EQ (inside (engine).wetStep(), 0.0f);
}

TEST_F (EngineTest, PrepareResetsTheMixToWetButKeepsARunningFade)
{
    prepare (44100.0);
    inside (engine).switchAtOnce (false);
    // Preparation sets the mix back to fully wet even when it was dry.
    engine.prepare (44100.0f);
    EXPECT_EQ (inside (engine).wet(), 1.0f);
    EXPECT_EQ (inside (engine).wetStep(), 0.0f);

    engine.setActive (false);
    float l, r;
    engine.processSample (0.0f, 0.0f, &l, &r);
    const float step = inside (engine).wetStep();
    ASSERT_LT (step, 0.0f);
    // A fade in progress keeps its exact step across re-preparation, even at a new rate.
    engine.prepare (48000.0f);
    EXPECT_EQ (inside (engine).wet(), 1.0f);
    EXPECT_EQ (inside (engine).wetStep(), step);
}

// ---------------------------------------------------------------------------------------------
// Per-sample stages on the processed signal

TEST_F (EngineTest, NarrowingMixesTheChannels)
{
    struct Case
    {
        float width, own, other;
    };
    // The weights are 0.5 + 0.5w for the channel itself and 0.5 - 0.5w for the other. Width 0
    // gives the average of both channels on each side.
    for (const auto c : { Case { 0.0f, 0.5f, 0.5f }, Case { 0.5f, 0.75f, 0.25f }, Case { 1.0f, 1.0f, 0.0f } })
    {
        SCOPED_TRACE (c.width);
        prepare (44100.0);
        engine.width = c.width;
        const auto input = noise (3 * n, 0.5f);
        const auto output = runEngine (engine, input);

        auto expected = silence (input.size());
        for (size_t i = 0; i < input.left.size(); ++i)
        {
            expected.left[i] = c.own * input.left[i] + c.other * input.right[i];
            expected.right[i] = c.other * input.left[i] + c.own * input.right[i];
        }
        EXPECT_LT (maxDelayedError (output.left, expected.left, n), 2e-6f);
        EXPECT_LT (maxDelayedError (output.right, expected.right, n), 2e-6f);
    }
}

// Blends x with the soft clipper (3x - x³) / 2 by the amount u. For u = 1 and x = 0.5 this gives
// (1.5 - 0.125) / 2 = 0.6875, and x = 1 maps to 1.
float cubic (float x, float u) { return (1.0f - u) * x + u * (3.0f * x - x * x * x) / 2.0f; }

TEST_F (EngineTest, ShapeWaveshapesTheProcessedSignal)
{
    struct Case
    {
        float shape;
        std::function<float (float)> curve;
    };
    // Up to 1, a first cubic stage uses the shape value and a second uses twice the shape minus 1.
    // For example, 0.75 gives stages of 0.75 and 0.5. Above 1, both stages are full and the result
    // is blended toward 3y / (2|y| + 1) by the shape minus 1.
    const Case cases[] = {
        { 0.0f, [] (float x) { return x; } },
        { 0.5f, [] (float x) { return cubic (x, 0.5f); } },
        { 0.75f, [] (float x) { return cubic (cubic (x, 0.75f), 0.5f); } },
        { 1.0f, [] (float x) { return cubic (cubic (x, 1.0f), 1.0f); } },
        { 1.5f,
          [] (float x)
          {
              const float y = cubic (cubic (x, 1.0f), 1.0f);
              return 0.5f * y + 1.5f * y / (2.0f * std::abs (y) + 1.0f);
          } },
        { 2.0f,
          [] (float x)
          {
              const float y = cubic (cubic (x, 1.0f), 1.0f);
              return 3.0f * y / (2.0f * std::abs (y) + 1.0f);
          } },
    };

    // Inputs beyond full scale too: nothing clamps before the cubics.
    prepare (44100.0);
    const auto input = noise (3 * n, 1.2f);
    // The curves are applied to this unshaped output at the same sample positions. Shaping must
    // therefore act sample by sample on the processed signal and add no delay.
    const auto unshaped = runEngine (engine, input);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape);
        prepare (44100.0);
        engine.shapeTarget = c.shape;
        // Setting the smoothed value directly skips the one-pole ramp, so the shape holds from the
        // first sample.
        inside (engine).shapeSmoothed() = c.shape;
        const auto output = runEngine (engine, input);

        float worst = 0.0f;
        for (size_t i = 0; i < output.left.size(); ++i)
        {
            worst = std::max (worst, std::abs (output.left[i] - c.curve (unshaped.left[i])));
            worst = std::max (worst, std::abs (output.right[i] - c.curve (unshaped.right[i])));
        }
        EXPECT_LT (worst, 2e-6f);
    }
}

TEST_F (EngineTest, ShapeIsSmoothedWithAOnePoleWhetherOnOrOff)
{
    // One pole with a coefficient of 0.999 per sample, moving from 0 toward 1, reaches 1 -
    // 0.999^1000 after 1000 samples.
    const float expected = (float) (1.0 - std::pow (0.999, 1000.0)); // 63 %
    for (const bool on : { true, false })
    {
        prepare (44100.0);
        inside (engine).switchAtOnce (on);
        inside (engine).shapeSmoothed() = 0.0f;
        engine.shapeTarget = 1.0f;
        float l, r;
        for (int i = 0; i < 1000; ++i)
            engine.processSample (0.0f, 0.0f, &l, &r);
        EXPECT_NEAR (inside (engine).shapeSmoothed(), expected, 1e-4f) << on;
    }
}

TEST_F (EngineTest, SwitchedOffGivesTheInputAfterTheLatency)
{
    struct Case
    {
        int algorithm;
        float width, gain;
        bool midSideStage;
    };
    // Only algorithm 2 with a width above 1 applies the mid/side stage while switched off.
    // Algorithm 0, and algorithm 2 at width 1, pass the input through unchanged.
    const Case cases[] = {
        { 0, 1.5f, 1.0f, false }, { 0, 0.0f, 2.0f, false }, { 2, 1.0f, 2.0f, false },
        { 2, 1.5f, 2.0f, true },  { 2, 2.0f, 0.5f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("algorithm " + juce::String (c.algorithm) + ", width " + juce::String (c.width));
        prepare (44100.0);
        inside (engine).switchAtOnce (false);
        engine.algorithm = c.algorithm;
        engine.width = c.width;
        engine.gain = c.gain;
        // Full shaping on the processed path must not reach the dry output.
        inside (engine).shapeSmoothed() = engine.shapeTarget = 2.0f;
        const auto input = noise (3 * n, 0.5f);
        const auto output = runEngine (engine, input);

        auto expected = input;
        if (c.midSideStage)
        {
            for (size_t i = 0; i < input.left.size(); ++i)
            {
                // For width 2 and gain 0.5: side = L - R, mid = (L + R) / 2, and g = (1.45 - 0.6)
                // × 0.5 = 0.425.
                const float side = (input.left[i] - input.right[i]) * (c.width - 1.0f);
                const float mid = (input.left[i] + input.right[i]) * 0.5f;
                const float g = (1.45f - 0.3f * c.width) * c.gain;
                expected.left[i] = (mid + side) * g;
                expected.right[i] = (mid - side) * g;
            }
        }
        EXPECT_LT (maxDelayedError (output.left, expected.left, n), 1e-6f);
        EXPECT_LT (maxDelayedError (output.right, expected.right, n), 1e-6f);
    }
}

// ---------------------------------------------------------------------------------------------
// Bypass and preparation

TEST_F (EngineTest, BypassEmptiesTheOutputRingsAndLeavesClockShapeAndFadeAlone)
{
    prepare (48000.0);
    engine.shapeTarget = 1.0f;
    engine.setActive (false);
    // Five full hops plus 100 samples leave the hop counter at 100, as asserted below.
    const auto input = noise (inside (engine).hop() * 5 + 100, 0.5f);
    runEngine (engine, input);

    const int hopCounter = inside (engine).hopCounter();
    const float shapeSmoothed = inside (engine).shapeSmoothed();
    const float wet = inside (engine).wet(), wetStep = inside (engine).wetStep();
    const int frames = inside (engine).displayIndex();
    ASSERT_EQ (hopCounter, 100);
    ASSERT_GT (shapeSmoothed, 0.0f);

    const auto bypassInput = noise (2 * n, 0.5f, 7);
    float l, r;
    // 2n bypassed samples are enough to push every output ring slot out.
    for (int i = 0; i < bypassInput.size(); ++i)
        engine.processBypassedSample (bypassInput.left[(size_t) i], bypassInput.right[(size_t) i], &l, &r);

    for (int ch = 0; ch < 2; ++ch)
    {
        const float* ring = inside (engine).outRing (ch).get();
        EXPECT_TRUE (std::all_of (ring, ring + 2 * n, [] (float x) { return x == 0.0f; })) << ch;
    }
    EXPECT_EQ (inside (engine).hopCounter(), hopCounter);
    EXPECT_EQ (inside (engine).shapeSmoothed(), shapeSmoothed);
    EXPECT_EQ (inside (engine).wet(), wet);
    EXPECT_EQ (inside (engine).wetStep(), wetStep);
    EXPECT_EQ (inside (engine).displayIndex(), frames);

    // The frame clock resumes where it stopped: the hop completes with the processed samples.
    for (int i = hopCounter + 1; i < inside (engine).hop(); ++i)
        engine.processSample (0.0f, 0.0f, &l, &r);
    EXPECT_EQ (inside (engine).displayIndex(), frames);
    engine.processSample (0.0f, 0.0f, &l, &r);
    EXPECT_EQ (inside (engine).displayIndex(), (frames + 1) & 3);
}

TEST_F (EngineTest, BypassReturnsTheInputAfterTheLatencyWithoutTheInputStage)
{
    prepare (96000.0);
    engine.algorithm = 2;
    engine.width = 2.0f;
    engine.gain = 3.0f;
    const auto input = noise (3 * n, 1.5f);
    auto output = silence (input.size());
    // Runs with a large width and gain and input at 1.5 × full scale. The error must be exactly
    // zero, so bypass applies no gain, mid/side stage or clamping.
    for (int i = 0; i < input.size(); ++i)
    {
        const auto k = (size_t) i;
        engine.processBypassedSample (input.left[k], input.right[k], &output.left[k], &output.right[k]);
    }
    EXPECT_EQ (maxDelayedError (output.left, input.left, n), 0.0f);
    EXPECT_EQ (maxDelayedError (output.right, input.right, n), 0.0f);
}

TEST_F (EngineTest, PrepareClearsTheRingsAndKeepsBuffersAtTheSameRate)
{
    prepare (44100.0);
    runEngine (engine, noise (inside (engine).hop() * 3 + 5, 0.5f));
    ASSERT_NE (inside (engine).hopCounter(), 0);

    const float* inRing = inside (engine).inRing (0).get();
    const float* outRing = inside (engine).outRing (1).get();
    const float* window = inside (engine).window().get();
    // Preparing again at the same rate must reuse the same allocations, as the pointer checks
    // below require.
    engine.prepare (44100.0f);

    EXPECT_EQ (inside (engine).inRing (0).get(), inRing);
    EXPECT_EQ (inside (engine).outRing (1).get(), outRing);
    EXPECT_EQ (inside (engine).window().get(), window);
    EXPECT_EQ (inside (engine).hopCounter(), 0);
    EXPECT_EQ (inside (engine).inWrite(), 0);
    EXPECT_EQ (inside (engine).outRead(), 0);
    EXPECT_EQ (engine.getPunchMeter(), 0.0f);
    EXPECT_EQ (engine.getSizzleMeter(), 0.0f);
    // Each ring holds 2n samples, and the whole length must be cleared.
    const auto allZero = [this] (const EngineBuffer<float>& ring)
    { return std::all_of (ring.get(), ring.get() + 2 * n, [] (float x) { return x == 0.0f; }); };
    for (size_t ch = 0; ch < 2; ++ch)
    {
        EXPECT_TRUE (allZero (inside (engine).inRing (ch)));
        EXPECT_TRUE (allZero (inside (engine).outRing (ch)));
    }

    // The periodic square-root Hann window: its squares sum to 2 over the four overlapping frames.
    for (int i = 0; i < n / 4; ++i)
    {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
            sum += window[i + k * n / 4] * window[i + k * n / 4];
        EXPECT_NEAR (sum, 2.0f, 1e-6f) << i;
    }
    // A squared value of sin² form is 0 at the start and 1 at the centre n / 2.
    EXPECT_EQ (window[0], 0.0f);
    EXPECT_EQ (window[n / 2], 1.0f);
}
} // namespace
