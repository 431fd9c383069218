/*
 * Unit tests for the plugin's processor, built on the shared harness. They cover how parameter
 * values convert to engine units, the full parameter list and its defaults, and how parameter
 * changes and equaliser points reach the engine's tables. They also cover which bus layouts are
 * accepted, how frame size and latency follow the sample rate, and what a block does to audio,
 * meters, MIDI and extra channels. Most checks build a second instance by another route and
 * compare snapshots or output, so the engine itself produces the expected result. Each test builds
 * its own Processor instances and shares no state with the others.
 */
#include "engine/AmplioraProAudioProcessor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using namespace harness;

// ---------------------------------------------------------------------------------------------
// Conversions and the parameter set

struct ConversionCase
{
    // Parameter ID to convert; the table also feeds unknown and wrongly cased IDs.
    const char* id;
    // Value handed to the conversion: normalised for the ranged parameters, a raw count for numEQ.
    float value;
    // Engine-unit result; for IDs without a conversion it equals the input value.
    float expected;
};

// The cases fit simple rules you can check by hand. EQ gain is 2 + 22·v, so 5/11 gives 12. Sizzle
// is 1 + 24·v, so 0.5 gives 13. Width and shape are 2·v. Punch follows no straight line: 0 gives
// −1, 0.5 gives about 1 and 1 gives about 10.31.
TEST (ParameterConversion, GivesEngineUnits)
{
    // numEQ and parActive come back unchanged, and so do unknown IDs and an ID that differs only
    // in case.
    const ConversionCase cases[] = {
        { "parGain", 0.5f, 1.0f },
        { "parGain", 1.0f, 4.0f },
        { "parStereoWidth", 0.25f, 0.5f },
        { "parPunch", 0.0f, -1.0f },
        { "parPunch", 1.0f, 10.3137083f },
        { "parPunch", 0.5f, 0.99999988f },
        { "parSizzle", 0.5f, 13.0f },
        { "parSizzle", 0.0f, 1.0f },
        { "parShape", 1.0f, 2.0f },
        { "parEQGain", 0.0f, 2.0f },
        { "parEQGain", 1.0f, 24.0f },
        { "parEQGain", 5.0f / 11.0f, 12.0f },
        { "numEQ", 7.0f, 7.0f },
        { "parActive", 0.3f, 0.3f },
        { "PARGAIN", 0.5f, 0.5f }, // IDs are compared case-sensitively
        { "noSuchParameter", 0.7f, 0.7f },
    };

    // One const, unprepared instance serves every case, so the conversion needs no preparation and
    // changes nothing.
    const Processor processor;
    for (const auto& c : cases)
    {
        // The trace tags each failure with its ID and value, since all cases run inside one test.
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        // EXPECT_FLOAT_EQ allows a few ULPs, which is why a near-1 punch result can be listed as
        // 0.99999988.
        EXPECT_FLOAT_EQ (processor.convertParameterValue (c.id, c.value), c.expected);
        // The free function and the member must agree bit for bit, not merely within ULPs.
        EXPECT_EQ (convertParameterValue (c.id, c.value), processor.convertParameterValue (c.id, c.value));
    }

    // The equaliser range's default lands on 12 dB exactly, not merely close to it.
    EXPECT_EQ (processor.convertParameterValue ("parEQGain", 5.0f / 11.0f), 12.0f);
}

// Selects which JUCE parameter class an entry must be and which step interval its range must have.
enum class Kind
{
    floatParameter,
    intParameter
};

// One row of the parameter list the processor must expose, in index order.
struct ExpectedParameter
{
    juce::String id;
    juce::String name;
    Kind kind;
    // Ends of the normalisable range in the parameter's own units; numEQ and parImaging run 0..16.
    float start, end;
    // Default as a 0..1 fraction of the range: numEQ's 0.125 of 0..16 means two points.
    float normalisedDefault;
};

// Ten fixed parameters, then sixteen eqX/eqY pairs interleaved (32 entries), then numEQ: 10 + 32 +
// 1 = 43.
std::vector<ExpectedParameter> expectedParameterSet()
{
    std::vector<ExpectedParameter> set {
        { "parActive", "Active", Kind::floatParameter, 0, 1, 1.0f },
        { "parInfo", "Information", Kind::floatParameter, 0, 1, 0.0f },
        { "parStereoWidth", "StereoWidth", Kind::floatParameter, 0, 1, 0.5f },
        { "parAlgo", "Algorithm", Kind::intParameter, 0, 3, 0.0f },
        { "parPunch", "Punch", Kind::floatParameter, 0, 1, 0.5f },
        { "parSizzle", "Sizzle", Kind::floatParameter, 0, 1, 0.0f },
        { "parShape", "Shape", Kind::floatParameter, 0, 1, 0.0f },
        { "parGain", "Gain", Kind::floatParameter, 0, 1, 0.5f },
        { "parEQGain", "EQualiser Gain", Kind::floatParameter, 0, 1, 0.45454547f },
        { "parImaging", "Imaging", Kind::floatParameter, 0, 16, 0.0f },
    };
    // Point 0 defaults to x 0 and later points to x 1. Points 0 and 1 default to y 0.5 and the
    // rest to y 1. With two points in use, the default curve runs flat from (0, 0.5) to (1, 0.5).
    for (int i = 0; i < 16; ++i)
    {
        const juce::String x = "eqX" + juce::String (i), y = "eqY" + juce::String (i);
        set.push_back ({ x, x, Kind::floatParameter, 0, 1, i == 0 ? 0.0f : 1.0f });
        set.push_back ({ y, y, Kind::floatParameter, 0, 1, i < 2 ? 0.5f : 1.0f });
    }
    // numEQ comes last; its default of 0.125 normalised is 2 points.
    set.push_back ({ "numEQ", "numEQ", Kind::floatParameter, 0, 16, 0.125f });
    return set;
}

// Each parameter is checked at its index, so a reordering fails just like a missing entry.
TEST (ParameterSet, HasTheFortyThreeParametersInOrder)
{
    const Processor processor;
    const auto& parameters = processor.getParameters();
    const auto expected = expectedParameterSet();
    // Both sizes are asserted first so the loop can index expected by the processor's index
    // without running past its end.
    ASSERT_EQ (parameters.size(), 43);
    ASSERT_EQ (expected.size(), 43u);

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& want = expected[(size_t) i];
        SCOPED_TRACE (want.id);
        // Both casts must succeed; an ASSERT failure inside the loop returns from the whole test,
        // not just this iteration.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (withId, nullptr);
        ASSERT_NE (ranged, nullptr);

        EXPECT_EQ (withId->paramID, want.id);
        EXPECT_EQ (withId->getVersionHint(), 1);
        // 100 characters is enough for the longest name, "EQualiser Gain", to come back
        // untruncated.
        EXPECT_EQ (withId->getName (100), want.name);
        EXPECT_EQ (withId->getLabel(), juce::String());
        EXPECT_TRUE (withId->isAutomatable());
        EXPECT_FALSE (withId->isMetaParameter());
        EXPECT_FALSE (withId->isOrientationInverted());
        EXPECT_EQ (withId->getCategory(), juce::AudioProcessorParameter::genericParameter);
        // A new instance must hold its default as its current value, checked exactly rather than
        // within tolerance.
        EXPECT_EQ (withId->getDefaultValue(), want.normalisedDefault);
        EXPECT_EQ (withId->getValue(), want.normalisedDefault);

        // Only parAlgo is expected to be an integer parameter; even parImaging, with its 0..16
        // range, is a float.
        if (want.kind == Kind::intParameter)
            EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (parameters[i]), nullptr);
        else
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameters[i]), nullptr);

        // Skew 1 means a linear mapping. Interval 0 means continuous for float parameters;
        // interval 1 makes parAlgo step through whole values 0..3.
        const auto& range = ranged->getNormalisableRange();
        EXPECT_EQ (range.start, want.start);
        EXPECT_EQ (range.end, want.end);
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_EQ (range.interval, want.kind == Kind::floatParameter ? 0.0f : 1.0f);
    }
}

// getParameterValue answers in the parameter's own range. So numEQ reads 2 (0.125·16) while
// parEQGain reads its 0..1 value. The engine fields hold the converted units, for example eqGain
// 12.
TEST (ParameterSet, NewInstanceStartsWithTheDefaultsApplied)
{
    const Processor processor;
    EXPECT_EQ (processor.getParameterValue ("numEQ"), 2.0f);
    EXPECT_EQ (processor.getParameterValue ("parAlgo"), 0.0f);
    EXPECT_EQ (processor.getParameterValue ("parImaging"), 0.0f);
    EXPECT_EQ (processor.getParameterValue ("parEQGain"), 0.45454547f);
    // Unknown IDs read as 0 rather than failing.
    EXPECT_EQ (processor.getParameterValue ("noSuchParameter"), 0.0f);
    // widthDisplay keeps the normalised 0.5, while engine.width holds the converted 1.0.
    EXPECT_EQ (processor.widthDisplay, 0.5f);
    EXPECT_EQ (processor.shapeDisplay, 0.0f);
    EXPECT_EQ (processor.uiHeight, 0);
    EXPECT_EQ (processor.currentProgram, -1);
    EXPECT_EQ (processor.currentName, "default");
    // No latency is reported before prepareToPlay.
    EXPECT_EQ (processor.getLatencySamples(), 0);

    auto& engine = *processor.engine;
    // The engine starts fully wet with no fade running.
    EXPECT_EQ (inside (engine).wet(), 1.0f);
    EXPECT_EQ (inside (engine).wetStep(), 0.0f);
    EXPECT_EQ (engine.gain, 1.0f);
    EXPECT_EQ (engine.width, 1.0f);
    EXPECT_EQ (engine.algorithm, 0);
    // FLOAT_EQ because a punch of 0.5 converts to 0.99999988, not exactly 1.
    EXPECT_FLOAT_EQ (engine.punch, 1.0f);
    EXPECT_EQ (engine.sizzle, 1.0f);
    EXPECT_EQ (engine.shapeTarget, 0.0f);
    EXPECT_EQ (engine.eqGain, 12.0f);
}

// Each setParameterValue reaches the engine at once, with no block processed in between.
TEST (ParameterServices, ParameterChangesReachTheEngine)
{
    Processor processor;
    auto& engine = *processor.engine;

    // Width 0.75 becomes 1.5 (2·v), while the display keeps 0.75.
    processor.setParameterValue ("parStereoWidth", 0.75f);
    EXPECT_EQ (processor.widthDisplay, 0.75f);
    EXPECT_EQ (engine.width, 1.5f);

    // Unlike width, the shape display holds the converted value: 0.25 becomes 0.5 in both places.
    processor.setParameterValue ("parShape", 0.25f);
    EXPECT_EQ (processor.shapeDisplay, 0.5f);
    EXPECT_EQ (engine.shapeTarget, 0.5f);

    processor.setParameterValue ("parAlgo", 3.0f);
    EXPECT_EQ (engine.algorithm, 3);

    processor.setParameterValue ("parGain", 1.0f);
    EXPECT_EQ (engine.gain, 4.0f);
    // Sizzle at 1 gives 1 + 24 = 25.
    processor.setParameterValue ("parSizzle", 1.0f);
    EXPECT_EQ (engine.sizzle, 25.0f);
    processor.setParameterValue ("parPunch", 0.0f);
    EXPECT_EQ (engine.punch, -1.0f);
    processor.setParameterValue ("parEQGain", 1.0f);
    EXPECT_EQ (engine.eqGain, 24.0f);
}

// numEQ 3 is stored normalised as 3/16 = 0.1875 and read back as 3.
TEST (ParameterServices, SetParameterValueNormalisesAndClamps)
{
    Processor processor;
    processor.setParameterValue ("numEQ", 3.0f);
    EXPECT_EQ (parameter (processor, "numEQ").getValue(), 0.1875f);
    EXPECT_EQ (processor.getParameterValue ("numEQ"), 3.0f);

    // 20 lies beyond the 0..16 range and is clamped to 16.
    processor.setParameterValue ("numEQ", 20.0f);
    EXPECT_EQ (processor.getParameterValue ("numEQ"), 16.0f);

    processor.setParameterValue ("parAlgo", 2.0f);
    EXPECT_EQ (processor.getParameterValue ("parAlgo"), 2.0f);

    // An unknown ID is ignored and still reads 0 afterwards.
    processor.setParameterValue ("noSuchParameter", 0.5f); // ignored
    EXPECT_EQ (processor.getParameterValue ("noSuchParameter"), 0.0f);
}

// Any value above zero counts as on; the sign of wetStep shows which way a fade runs.
TEST (ParameterServices, ActiveIsOnForAnyValueAboveZero)
{
    Processor processor;
    auto& engine = *processor.engine;

    // The engine starts a fade with its next sample.
    processor.setParameterValue ("parActive", 0.0f);
    // A single-sample block is enough for the fade to start.
    processBlocks (processor, silence (1), 1);
    EXPECT_LT (inside (engine).wetStep(), 0.0f);
    inside (engine).switchAtOnce (false);

    // Even 0.01 switches the engine on.
    processor.setParameterValue ("parActive", 0.01f);
    processBlocks (processor, silence (1), 1);
    EXPECT_GT (inside (engine).wetStep(), 0.0f);
    // Ten more samples in, switching off again turns the fade back toward dry.
    processBlocks (processor, silence (10), 10);
    processor.setParameterValue ("parActive", 0.0f);
    processBlocks (processor, silence (1), 1);
    EXPECT_LT (inside (engine).wetStep(), 0.0f);
}

// Off then on before any sample is processed leaves no net change. After 512 samples of noise the
// engine is still fully wet with no fade.
TEST (ParameterServices, SwitchingOffAndOnBeforeAnySampleStaysFullyWet)
{
    Processor processor;
    processor.prepareToPlay (44100.0, 512);
    processor.setParameterValue ("parActive", 0.0f);
    processor.setParameterValue ("parActive", 1.0f);
    EXPECT_EQ (processor.getParameterValue ("parActive"), 1.0f);

    processBlocks (processor, noise (512, 0.1f), 512);
    EXPECT_EQ (inside (processor).wet(), 1.0f);
    EXPECT_EQ (inside (processor).wetStep(), 0.0f);
}

// Preparing while switched off skips the fade: wet is 0 and the step is 0 immediately after
// prepare.
TEST (ParameterServices, PrepareWhileSwitchedOffIsDryAtOnce)
{
    Processor processor;
    processor.setParameterValue ("parActive", 0.0f); // the fade-out has only begun
    processor.prepareToPlay (48000.0, 512);
    // n is the latency for 48 kHz, which the frame-size test below fixes at 4096.
    const int n = processor.getLatencySamples();

    EXPECT_EQ (inside (processor).wet(), 0.0f);
    EXPECT_EQ (inside (processor).wetStep(), 0.0f);

    // Fully dry from the first sample: the input comes back N samples later, untouched by the
    // spectral path (which would leave its rounding).
    const auto input = noise (3 * n, 0.5f);
    // Three latencies of noise, so well over two full latencies of delayed input are compared.
    const auto output = processBlocks (processor, input, 512);
    EXPECT_LT (maxDelayedError (output.left, input.left, n), 1e-9f);
    EXPECT_LT (maxDelayedError (output.right, input.right, n), 1e-9f);

    // Switching on afterwards fades in as usual.
    processor.setParameterValue ("parActive", 1.0f);
    // The immediate dry state does not block a normal fade-in afterwards.
    processBlocks (processor, silence (1), 1);
    EXPECT_GT (inside (processor).wetStep(), 0.0f);
}

// Indices outside 0..15 read as (0, 0). Index 1 reads its defaults, x 1 and y 0.5.
TEST (ParameterServices, EqPointsOutsideTheSixteenReadAsZeroAndAreIgnored)
{
    Processor processor;
    EXPECT_EQ (processor.getEqPoint (16), juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (processor.getEqPoint (-1), juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (processor.getEqPoint (1), juce::Point<float> (1.0f, 0.5f));

    // Records all 43 values so the out-of-range writes can be shown to change none of them.
    std::vector<float> before;
    for (auto* p : processor.getParameters())
        before.push_back (p->getValue());
    processor.setEqPoint (16, { 0.3f, 0.3f });
    processor.setEqPoint (-1, { 0.3f, 0.3f });
    for (int i = 0; i < processor.getParameters().size(); ++i)
        EXPECT_EQ (processor.getParameters()[i]->getValue(), before[(size_t) i]);

    // An in-range point round-trips exactly.
    processor.setEqPoint (3, { 0.25f, 0.75f });
    EXPECT_EQ (processor.getEqPoint (3), juce::Point<float> (0.25f, 0.75f));
}

// ---------------------------------------------------------------------------------------------
// The equaliser points that reach the engine

// Compares the processor's engine tables with those of a fresh instance whose engine was handed
// the expected point list directly (engine orientation: y 1 is full boost).
void expectEngineCurve (Processor& processor, std::vector<EqualiserPoint> expectedPoints)
{
    // The reference gets its curve straight from the engine, bypassing the parameters. Neither
    // instance is prepared in the callers, so both start from construction defaults.
    Processor reference;
    reference.engine->setEqualiserCurve (expectedPoints.data(), (int) expectedPoints.size());
    // The snapshots compare the whole tables, so any difference in points, gain or order shows up.
    EXPECT_TRUE (equaliserSnapshot (*processor.engine) == equaliserSnapshot (*reference.engine));
}

// The point's y is flipped for the engine: 0.25 becomes 1 − 0.25 = 0.75. Point 1 keeps its default
// 0.5, which flips to 0.5.
TEST (EqualiserRebuild, PointLevelIsFlippedForTheEngine)
{
    Processor processor;
    processor.setParameterValue ("eqY0", 0.25f);
    expectEngineCurve (processor, { { 0.0f, 0.75f }, { 1.0f, 0.5f } });
}

// x0 = 0.8 and x1 = 0.2, so point 1, at (0.2, 1 − 0.25), comes first and point 0, at (0.8, 0.5),
// second.
TEST (EqualiserRebuild, PointsReachTheEngineSortedByX)
{
    Processor processor;
    processor.setParameterValue ("eqX0", 0.8f);
    processor.setParameterValue ("eqX1", 0.2f);
    processor.setParameterValue ("eqY1", 0.25f);
    expectEngineCurve (processor, { { 0.2f, 0.75f }, { 0.8f, 0.5f } });
}

// Points 0 and 1 share x = 0.5 and flip to y 0.75 and 0.125. Points 2 and 3 sit at x 0 and 1. A
// stable sort by x gives exactly inIndexOrder.
TEST (EqualiserRebuild, PointsOfEqualXKeepTheirIndexOrder)
{
    const std::vector<EqualiserPoint> inIndexOrder { { 0.0f, 0.5f }, { 0.5f, 0.75f }, { 0.5f, 0.125f },
                                                     { 1.0f, 0.5f } };
    const std::vector<EqualiserPoint> swapped { { 0.0f, 0.5f }, { 0.5f, 0.125f }, { 0.5f, 0.75f }, { 1.0f, 0.5f } };

    // The two orders give different tables, so the comparison below can tell them apart.
    Processor a, b;
    // Guard: the swapped order must yield a different table, or the final comparison could not
    // detect a swap.
    a.engine->setEqualiserCurve (inIndexOrder.data(), 4);
    b.engine->setEqualiserCurve (swapped.data(), 4);
    ASSERT_FALSE (equaliserSnapshot (*a.engine) == equaliserSnapshot (*b.engine));

    Processor processor;
    processor.setEqPoint (0, { 0.5f, 0.25f });
    processor.setEqPoint (1, { 0.5f, 0.875f });
    processor.setEqPoint (2, { 0.0f, 0.5f });
    processor.setEqPoint (3, { 1.0f, 0.5f });
    // numEQ is raised to 4 last, so all four points take part.
    processor.setParameterValue ("numEQ", 4.0f);
    expectEngineCurve (processor, inIndexOrder);
}

// Point 2 at (0.5, 0.0) flips to engine y 1.0. numEQ 3 uses it, and 2.9 truncates to two points
// and drops it.
TEST (EqualiserRebuild, CountOfPointsIsTruncatedAndBelowTwoKeepsTheTable)
{
    Processor processor;
    processor.setEqPoint (2, { 0.5f, 0.0f }); // a third point, not yet in use
    processor.setParameterValue ("numEQ", 3.0f);
    expectEngineCurve (processor, { { 0.0f, 0.5f }, { 0.5f, 1.0f }, { 1.0f, 0.5f } });

    processor.setParameterValue ("numEQ", 2.9f);
    expectEngineCurve (processor, { { 0.0f, 0.5f }, { 1.0f, 0.5f } });

    // Point 0 becomes full boost, so the kept table is distinct from the flat default. Then counts
    // of 1 and 0 must leave it unchanged.
    processor.setParameterValue ("eqY0", 0.0f);
    const auto withBoost = equaliserSnapshot (*processor.engine);
    processor.setParameterValue ("numEQ", 1.0f);
    EXPECT_TRUE (equaliserSnapshot (*processor.engine) == withBoost);
    processor.setParameterValue ("numEQ", 0.0f);
    EXPECT_TRUE (equaliserSnapshot (*processor.engine) == withBoost);
}

// Raising the gain must change a table that already holds a boosted point.
TEST (EqualiserRebuild, EqualiserGainRebuildsTheTable)
{
    Processor processor;
    processor.setParameterValue ("eqY0", 0.0f);
    const auto atTwelve = equaliserSnapshot (*processor.engine);
    processor.setParameterValue ("parEQGain", 1.0f);
    EXPECT_FALSE (equaliserSnapshot (*processor.engine) == atTwelve);

    // The reference sets gain before the point. Equal tables show the result does not depend on
    // the order of the two changes.
    Processor reference;
    reference.setParameterValue ("parEQGain", 1.0f);
    reference.setParameterValue ("eqY0", 0.0f);
    EXPECT_TRUE (equaliserSnapshot (*processor.engine) == equaliserSnapshot (*reference.engine));
}

// Point 2's y of 0.25 flips to 0.75 throughout; only x moves. Both the eqX2 parameter and
// setEqPoint must trigger a rebuild.
TEST (EqualiserRebuild, MovingAnXAloneRebuilds)
{
    Processor processor;
    processor.setEqPoint (2, { 0.5f, 0.25f });
    processor.setParameterValue ("numEQ", 3.0f);
    expectEngineCurve (processor, { { 0.0f, 0.5f }, { 0.5f, 0.75f }, { 1.0f, 0.5f } });

    processor.setParameterValue ("eqX2", 0.3f); // host automation of an x
    expectEngineCurve (processor, { { 0.0f, 0.5f }, { 0.3f, 0.75f }, { 1.0f, 0.5f } });

    processor.setEqPoint (2, { 0.8f, 0.25f }); // a horizontal drag: y unchanged
    expectEngineCurve (processor, { { 0.0f, 0.5f }, { 0.8f, 0.75f }, { 1.0f, 0.5f } });
}

// Automation on the audio thread (the thread that runs the blocks) is applied at the start of
// the next block, all points of one block in a single rebuild.
TEST (EqualiserRebuild, AudioThreadAutomationRebuildsAtTheNextBlock)
{
    // Both instances get identical preparation and a third point at (0.5, 0.5), which flips to
    // engine y 0.5.
    const auto makeThreePoints = [] (Processor& processor)
    {
        processor.prepareToPlay (48000.0, 64);
        processor.setEqPoint (2, { 0.5f, 0.5f });
        processor.setParameterValue ("numEQ", 3.0f);
    };

    Processor processor;
    makeThreePoints (processor);
    processBlocks (processor, silence (64), 64); // this thread is now the audio thread
    const auto before = equaliserSnapshot (*processor.engine);

    // Three automated changes, covering a level, a position and the gain. The table must not
    // change until a block runs.
    automate (parameter (processor, "eqY0"), 0.1f);
    automate (parameter (processor, "eqX2"), 0.3f);
    automate (parameter (processor, "parEQGain"), 1.0f);
    EXPECT_TRUE (equaliserSnapshot (*processor.engine) == before);

    // The next block applies all three. The reference applies them directly, and both tables must
    // match.
    processBlocks (processor, silence (64), 64);
    Processor reference;
    makeThreePoints (reference);
    reference.setParameterValue ("eqY0", 0.1f);
    reference.setParameterValue ("eqX2", 0.3f);
    reference.setParameterValue ("parEQGain", 1.0f);
    EXPECT_TRUE (equaliserSnapshot (*processor.engine) == equaliserSnapshot (*reference.engine));
}

// Preparing at 96 kHz after a point change rebuilds the table for the new frame. The reference
// prepares first and changes the point afterwards, and both routes must agree.
TEST (EqualiserRebuild, PrepareRebuildsForTheNewFrameSize)
{
    Processor processor;
    processor.setParameterValue ("eqY0", 0.1f);
    processor.prepareToPlay (96000.0, 512);

    Processor reference;
    reference.prepareToPlay (96000.0, 512);
    reference.setParameterValue ("eqY0", 0.1f);
    // 4096 bins at 96 kHz: half of the 8192-sample frame from the frame-size test.
    EXPECT_EQ (inside (processor).bins(), 4096);
    EXPECT_TRUE (equaliserSnapshot (*processor.engine) == equaliserSnapshot (*reference.engine));
}

// ---------------------------------------------------------------------------------------------
// Buses and preparation

TEST (ProcessorLayout, AcceptsStereoOrMonoInWithStereoOut)
{
    using Set = juce::AudioChannelSet;
    // One layout case: the single input and output bus sets, and whether the processor must accept
    // them.
    struct Case
    {
        Set input, output;
        bool accepted;
    };
    // Only mono or stereo in with stereo out is accepted. A disabled input, a mono output and 5.1
    // on either side are all refused.
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },    { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },     { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::create5point1(), false }, { Set::mono(), Set::mono(), false },
        { Set::create5point1(), Set::stereo(), false },
    };

    // Querying layouts works on a const instance and does not change it.
    const Processor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

// The frame size steps at two rates: below 48 kHz it is 2048, from 48 kHz up to just below 96 kHz
// it is 4096, and from 96 kHz it is 8192. The 47999 and 95999 cases pin both edges.
TEST (ProcessorPrepare, FrameSizeAndLatencyFollowTheRate)
{
    const std::pair<double, int> cases[] = {
        { 22050.0, 2048 }, { 44100.0, 2048 }, { 47999.0, 2048 }, { 48000.0, 4096 },
        { 88200.0, 4096 }, { 95999.0, 4096 }, { 96000.0, 8192 }, { 192000.0, 8192 },
    };
    // One instance is re-prepared at each rate in turn, so every prepare must replace the previous
    // sizes.
    Processor processor;
    for (const auto& [rate, n] : cases)
    {
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (processor.engine->getFrameSize(), n) << rate;
        // The hop is a quarter frame, for example 512 for a 2048-sample frame, and the latency
        // equals the frame size.
        EXPECT_EQ (inside (processor).hop(), n / 4) << rate;
        EXPECT_EQ (processor.getLatencySamples(), n) << rate;
    }
}

// A rate that is not a positive number, or lies beyond the float range, keeps the previous valid
// one: frame size, latency and the on/off fade of that rate; a new instance keeps the rate it
// was constructed for.
TEST (ProcessorPrepare, UnusableRateKeepsThePreviousOne)
{
    // Zero, negative, both infinities, NaN, and 1e300, which exceeds the largest float.
    const double unusable[] = { 0.0, -48000.0, std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                1.0e300 };
    for (const double rate : unusable)
    {
        SCOPED_TRACE (rate);
        Processor fresh;
        fresh.prepareToPlay (rate, 512);
        // A fresh instance reports 2048, the frame size of rates below 48 kHz.
        EXPECT_EQ (fresh.getLatencySamples(), 2048);

        Processor processor;
        processor.prepareToPlay (96000.0, 512);
        processor.prepareToPlay (rate, 512);
        // After a valid 96 kHz prepare, the unusable rate leaves the 8192-sample latency in place.
        EXPECT_EQ (processor.getLatencySamples(), 8192);

        // The fade of 96 kHz: 4594 samples.
        processor.setParameterValue ("parActive", 0.0f);
        // The fade is still above zero after 4593 samples. The single-sample block that follows
        // must land it exactly on zero.
        processBlocks (processor, silence (4593), 512);
        EXPECT_GT (inside (processor).wet(), 0.0f);
        processBlocks (processor, silence (1), 1);
        EXPECT_EQ (inside (processor).wet(), 0.0f);
    }
}

// After a drop of the rate while fewer than two points are in use, the bins still find their
// place in the equaliser table of the new frame size.
TEST (ProcessorPrepare, RateDropWithFewerThanTwoPointsMapsTheBinsAnew)
{
    // 96 kHz first, then a single point so the points cannot rebuild the table, then a drop to
    // 44.1 kHz.
    Processor processor;
    processor.prepareToPlay (96000.0, 512);
    processor.setParameterValue ("numEQ", 1.0f);
    processor.prepareToPlay (44100.0, 512);

    Processor reference;
    reference.prepareToPlay (44100.0, 512);
    // Only the bin-to-table index part of the snapshot is compared with a fresh 44.1 kHz instance.
    EXPECT_EQ (equaliserSnapshot (*processor.engine).index, equaliserSnapshot (*reference.engine).index);
}

// Rates outside the usual ones: at 22.05 kHz the sizzle band lies above the Nyquist frequency, at
// 384 kHz the punch band covers a few bins. Every stage at its maximum stays finite and in range.
TEST (ProcessorPrepare, UnusualRatesRenderFiniteOutput)
{
    // One low and one very high rate, each prepared on a fresh instance.
    for (const double rate : { 22050.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        Processor processor;
        processor.prepareToPlay (rate, 512);
        // Every stage is set to its normalised maximum of 1.
        for (const auto* id : { "parStereoWidth", "parPunch", "parSizzle", "parShape", "parGain", "parEQGain" })
            processor.setParameterValue (id, 1.0f);

        // Six latencies of loud noise, so the frames fill and are processed many times over.
        const auto output = processBlocks (processor, noise (6 * processor.getLatencySamples(), 0.5f), 512);
        // Every output sample must be finite and lie within ±1.
        for (const auto* channel : { &output.left, &output.right })
            EXPECT_TRUE (std::all_of (channel->begin(), channel->end(),
                                      [] (float x) { return std::isfinite (x) && std::abs (x) <= 1.0f; }));
        EXPECT_TRUE (std::isfinite (processor.punchMeter.load()));
        EXPECT_TRUE (std::isfinite (processor.sizzleMeter.load()));
        // The sizzle meter must still show activity even though its band lies above Nyquist at
        // 22.05 kHz.
        EXPECT_GT (processor.sizzleMeter.load(), 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Block processing

class ProcessorDelays : public testing::TestWithParam<std::tuple<double, int>>
{
};

// The processed, the switched-off (dry) and the bypassed path all give the input back after
// exactly the latency the processor reports.
TEST_P (ProcessorDelays, ImpulseArrivesAfterTheLatencyOnEveryPath)
{
    // Rate and block size come from the instantiation below.
    const auto [rate, blockSize] = GetParam();
    // Index of the largest magnitude. max_element returns the first of equal values, so ties
    // resolve to the earliest sample.
    const auto peakPosition = [] (const std::vector<float>& signal)
    {
        const auto louder = [] (float a, float b) { return std::abs (a) < std::abs (b); };
        return (int) (std::max_element (signal.begin(), signal.end(), louder) - signal.begin());
    };

    Processor processor;
    processor.prepareToPlay (rate, blockSize);
    const int n = processor.getLatencySamples();
    // An impulse that must reappear at sample n with height 0.5 on every path.
    const auto input = impulse (2 * n, 0, 0.5f);

    const auto processed = processBlocks (processor, input, blockSize);
    for (const auto* channel : { &processed.left, &processed.right })
    {
        // The peak sits exactly at the latency, with both neighbours within 1e-4 of zero.
        EXPECT_EQ (peakPosition (*channel), n);
        EXPECT_NEAR ((*channel)[(size_t) n], 0.5f, 1e-4f);
        EXPECT_LT (std::abs ((*channel)[(size_t) n - 1]), 1e-4f);
        EXPECT_LT (std::abs ((*channel)[(size_t) n + 1]), 1e-4f);
    }

    // Each path starts from a fresh prepare, so state left by the previous run does not leak into
    // it.
    processor.prepareToPlay (rate, blockSize);
    const auto bypassed = processBlocks (processor, input, blockSize, Path::bypassed);
    // The bypass path is a pure delay: the error must be exactly zero.
    EXPECT_EQ (maxDelayedError (bypassed.left, input.left, n), 0.0f);
    EXPECT_EQ (maxDelayedError (bypassed.right, input.right, n), 0.0f);

    // Switching off before prepare makes the path dry from the start, hence the 1e-9 tolerance.
    processor.setParameterValue ("parActive", 0.0f);
    processor.prepareToPlay (rate, blockSize);
    const auto dry = processBlocks (processor, input, blockSize);
    EXPECT_EQ (peakPosition (dry.left), n);
    EXPECT_LT (maxDelayedError (dry.left, input.left, n), 1e-9f);
    EXPECT_LT (maxDelayedError (dry.right, input.right, n), 1e-9f);
}

// Blocks that take turns between processing and bypass, as a host switching its bypass does: on
// both sides of each switch the output is the input N samples ago, with no sample repeated or
// skipped. After a bypass the processed path is whole again once its frames have refilled the
// output (N samples); only that stretch is left out.
TEST_P (ProcessorDelays, ProcessedAndBypassedBlocksJoinWithoutASlip)
{
    const auto [rate, blockSize] = GetParam();
    Processor processor;
    processor.prepareToPlay (rate, blockSize);
    const int n = processor.getLatencySamples();

    struct Stretch
    {
        Path path;
        int length;
    };
    // The lengths are not multiples of the frame or block size, so each switch falls mid-frame.
    // The last stretch is only 3 samples.
    const Stretch stretches[] = { { Path::processed, 2 * n + 301 }, { Path::bypassed, n / 2 + 77 },
                                  { Path::processed, 2 * n + 5 }, { Path::bypassed, 3 } };
    int total = 0;
    for (const auto& stretch : stretches)
        total += stretch.length;
    const auto input = noise (total, 0.5f);

    int start = 0;
    for (const auto& stretch : stretches)
    {
        // Copies this stretch's slice of the shared input, so the processor sees one continuous
        // signal across the switches.
        Stereo part { { input.left.begin() + start, input.left.begin() + start + stretch.length },
                      { input.right.begin() + start, input.right.begin() + start + stretch.length } };
        const auto output = processBlocks (processor, part, blockSize, stretch.path);

        // A processed stretch that follows a bypass skips its first n samples while the frames
        // refill. The first stretch is checked from sample 0, where silence is expected.
        const int checkedFrom = stretch.path == Path::processed && start > 0 ? n : 0;
        float worst = 0.0f;
        for (int i = checkedFrom; i < stretch.length; ++i)
        {
            // Sample start + i of the output must equal input sample start + i − n. Before global
            // sample n the expectation is zero, since the delay starts out silent.
            const auto k = (size_t) (start + i - n);
            const float expectedLeft = start + i >= n ? input.left[k] : 0.0f;
            const float expectedRight = start + i >= n ? input.right[k] : 0.0f;
            worst = std::max ({ worst, std::abs (output.left[(size_t) i] - expectedLeft),
                                std::abs (output.right[(size_t) i] - expectedRight) });
        }
        // 2e-6 allows for the spectral path's rounding; the bypassed path must also stay within
        // it.
        EXPECT_LT (worst, 2e-6f) << (stretch.path == Path::processed ? "processed" : "bypassed")
                                 << " stretch from sample " << start;
        start += stretch.length;
    }
}

// 3 rates × 5 block sizes gives 15 cases per test.
INSTANTIATE_TEST_SUITE_P (RatesAndBlockSizes, ProcessorDelays,
                          testing::Combine (testing::Values (44100.0, 48000.0, 96000.0),
                                            // 100 divides no hop: runs end between frames;
                                            // 8192 spans several frames at the lower rates.
                                            testing::Values (1, 64, 100, 512, 8192)),
                          [] (const auto& testCase)
                          {
                              // Case names truncate the rate to an integer, for example
                              // 44100Hz_block100.
                              return std::to_string ((int) std::get<0> (testCase.param)) + "Hz_block"
                                     + std::to_string (std::get<1> (testCase.param));
                          });

class ProcessorBlockSizes : public testing::TestWithParam<double>
{
};

// Block boundaries are invisible: the engine runs sample by sample whatever the host's blocks.
TEST_P (ProcessorBlockSizes, OutputIsBitIdenticalForAnyBlockSize)
{
    // Each run gets a fresh instance with the same settings, so only the block size differs
    // between runs.
    const double rate = GetParam();
    const auto run = [rate] (int blockSize)
    {
        Processor processor;
        processor.setParameterValue ("parStereoWidth", 0.8f);
        processor.setParameterValue ("parPunch", 0.8f);
        processor.setParameterValue ("parSizzle", 0.4f);
        processor.setParameterValue ("parShape", 0.6f);
        processor.setParameterValue ("eqY0", 0.3f);
        processor.prepareToPlay (rate, blockSize);
        // Switching off after prepare makes a fade run through the signal. Switching off before
        // prepare would make the output dry at once.
        processor.setParameterValue ("parActive", 0.0f); // a fade runs through the signal
        // 3n + 123 samples, so the length divides by none of the block sizes.
        return processBlocks (processor, noise (3 * processor.getLatencySamples() + 123, 0.7f), blockSize);
    };

    // 512-sample blocks are the reference; 1, 7 and 8192 must match it bit for bit.
    const auto reference = run (512);
    for (const int blockSize : { 1, 7, 8192 })
    {
        const auto output = run (blockSize);
        EXPECT_TRUE (bitIdentical (output.left, reference.left)) << blockSize;
        EXPECT_TRUE (bitIdentical (output.right, reference.right)) << blockSize;
    }
}

// Runs once for each rate in the harness's hostRates.
INSTANTIATE_TEST_SUITE_P (Rates, ProcessorBlockSizes, testing::ValuesIn (hostRates));

TEST (ProcessorBlock, MonoInputFeedsBothChannels)
{
    Processor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    // Asserted, because the rest of the test assumes a mono input is in place.
    ASSERT_TRUE (processor.setBusesLayout (layout));
    ASSERT_EQ (processor.getTotalNumInputChannels(), 1);

    // Dry from the start, so the output can be compared with the delayed input within 1e-9.
    processor.setParameterValue ("parActive", 0.0f);
    processor.prepareToPlay (44100.0, 512);
    const int n = processor.getLatencySamples();

    auto input = noise (2 * n, 0.5f);
    auto garbage = input;
    // Channel 1 is filled with a constant 0.9 that must not appear in the output.
    std::fill (garbage.right.begin(), garbage.right.end(), 0.9f); // channel 1 is not an input
    const auto output = processBlocks (processor, garbage, 256);
    // Both outputs must carry the delayed left input, so the mono input is copied to both
    // channels.
    EXPECT_LT (maxDelayedError (output.left, input.left, n), 1e-9f);
    EXPECT_LT (maxDelayedError (output.right, input.left, n), 1e-9f);
}

// On the dry path, 1.5 and −2.0 go in and must come out clamped to ±1 after the latency.
TEST (ProcessorBlock, OutputIsClampedAndFullScaleRaisesTheClipLevel)
{
    Processor processor;
    processor.setParameterValue ("parActive", 0.0f); // dry: the input comes back as it went in
    processor.prepareToPlay (44100.0, 512);
    const int n = processor.getLatencySamples();

    auto input = silence (n);
    input.left[0] = 1.5f;
    input.right[1] = -2.0f;
    // The block is exactly n samples long, so the loud samples have not come out yet and the clip
    // level stays at 0.
    processBlocks (processor, input, n);
    EXPECT_EQ (processor.clipLevel, 0.0f); // nothing loud has come out yet

    // The first two samples of the next block are input samples 0 and 1, delayed by n.
    const auto output = processBlocks (processor, silence (2), 2);
    EXPECT_EQ (output.left[0], 1.0f);
    EXPECT_EQ (output.right[1], -1.0f);
    EXPECT_EQ (processor.peakLeft, 1.0f);
    EXPECT_EQ (processor.peakRight, 1.0f);
    EXPECT_EQ (processor.clipLevel, 1.0f);
}

// Exactly full scale counts: −1.0 must raise the clip level, not only values beyond it.
TEST (ProcessorBlock, ExactlyMinusOneSetsTheClipLevel)
{
    Processor processor;
    processor.setParameterValue ("parActive", 0.0f);
    processor.prepareToPlay (44100.0, 512);
    const int n = processor.getLatencySamples();

    auto input = silence (n + 1);
    input.right[0] = -1.0f;
    // One block of n + 1 samples, so the delayed −1.0 lands on its last sample.
    const auto output = processBlocks (processor, input, n + 1);
    EXPECT_EQ (output.right[(size_t) n], -1.0f);
    EXPECT_LT (processor.peakLeft, 1e-6f);
    EXPECT_EQ (processor.peakRight, 1.0f);
    EXPECT_EQ (processor.clipLevel, 1.0f);
}

// Once full scale has passed, the held peak raises the clip level again every time it is cleared,
// until the next prepare.
TEST (ProcessorBlock, HeldPeakKeepsRaisingTheClipLevelUntilPrepare)
{
    Processor processor;
    processor.setParameterValue ("parActive", 0.0f);
    processor.prepareToPlay (44100.0, 512);
    const int n = processor.getLatencySamples();
    auto input = silence (n + 1);
    input.left[0] = 1.0f;
    processBlocks (processor, input, n + 1);
    ASSERT_EQ (processor.clipLevel, 1.0f);

    // As the editor's render would, between blocks.
    processor.clipLevel = 0.0f;
    inside (processor).setMeters (0.25f, 0.5f);

    // A two-channel block of zero samples still publishes the clip level and the meters.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.clipLevel, 1.0f);
    EXPECT_EQ (processor.punchMeter, 0.25f);
    EXPECT_EQ (processor.sizzleMeter, 0.5f);

    processor.clipLevel = 0.0f;
    // 64 samples of silence still raise the clip level from the held peak.
    processBlocks (processor, silence (64), 64);
    EXPECT_EQ (processor.clipLevel, 1.0f);

    // Prepare clears the held peak, after which silence leaves the clip level at 0.
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.peakLeft, 0.0f);
    processor.clipLevel = 0.0f;
    processBlocks (processor, silence (64), 64);
    EXPECT_EQ (processor.clipLevel, 0.0f);
}

// The published meter only rises: 0.5 followed by 0.25 still reads 0.5.
TEST (ProcessorBlock, MetersKeepTheLargestValues)
{
    Processor processor;
    processor.prepareToPlay (44100.0, 512);
    inside (processor).setMeters (0.5f, 0.0f);
    processBlocks (processor, silence (1), 1);
    EXPECT_EQ (processor.punchMeter, 0.5f);

    inside (processor).setMeters (0.25f, 0.0f);
    processBlocks (processor, silence (1), 1);
    EXPECT_EQ (processor.punchMeter, 0.5f);
}

// Non-finite input is treated as zero on both paths. The dirty instance must match, bit for bit, a
// clean one fed zeros at the same samples.
TEST (ProcessorBlock, NonFiniteInputCountsAsSilence)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto path : { Path::processed, Path::bypassed })
    {
        Processor clean, dirty;
        clean.prepareToPlay (44100.0, 256);
        dirty.prepareToPlay (44100.0, 256);
        const int n = clean.getLatencySamples();

        auto input = noise (4 * n, 0.5f);
        auto poisoned = input;
        // Two positions inside the first frame and one just past the latency. Left gets NaN, right
        // gets +inf, or −inf at 700.
        for (const int i : { 100, 700, n + 3 })
        {
            input.left[(size_t) i] = input.right[(size_t) i] = 0.0f;
            poisoned.left[(size_t) i] = nan;
            poisoned.right[(size_t) i] = i == 700 ? -inf : inf;
        }

        // Separate but identically prepared instances, so neither run affects the other.
        const auto expected = processBlocks (clean, input, 256, path);
        const auto output = processBlocks (dirty, poisoned, 256, path);
        EXPECT_TRUE (bitIdentical (output.left, expected.left));
        EXPECT_TRUE (bitIdentical (output.right, expected.right));
        // Bit identity with the clean run already implies finite output; these checks make a
        // failure easier to read.
        const auto finite = [] (float x) { return std::isfinite (x); };
        EXPECT_TRUE (std::all_of (output.left.begin(), output.left.end(), finite));
        EXPECT_TRUE (std::all_of (output.right.begin(), output.right.end(), finite));
    }
}

// A NaN gain makes the engine emit NaN, and the processor must write zeros instead, leaving the
// peak at 0.
TEST (ProcessorBlock, NotANumberFromTheEngineIsWrittenAsZero)
{
    Processor processor;
    processor.prepareToPlay (44100.0, 512);
    processor.engine->gain = std::numeric_limits<float>::quiet_NaN();
    const int n = processor.getLatencySamples();

    const auto output = processBlocks (processor, noise (3 * n, 0.5f), 512);
    EXPECT_TRUE (std::all_of (output.left.begin(), output.left.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_TRUE (std::all_of (output.right.begin(), output.right.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_EQ (processor.peakLeft, 0.0f);

    float left = 0.0f, right = 0.0f; // the engine itself does produce NaN here
    // Calls the engine directly, to show the NaN really occurs and the check above is not passing
    // by accident.
    processor.engine->processSample (0.0f, 0.0f, &left, &right);
    EXPECT_TRUE (std::isnan (left));
}

// Bypass is an exact delay with no clamp, and leaves the peaks, the clip level and the meters as
// they were.
TEST (ProcessorBlock, BypassDelaysByTheLatencyAndLeavesTheDisplayValuesAlone)
{
    Processor processor;
    processor.prepareToPlay (48000.0, 512);
    const int n = processor.getLatencySamples();
    processor.clipLevel = 0.5f;
    processor.punchMeter = 0.25f;
    processor.sizzleMeter = 0.125f;
    // Meter values are staged that a processed block would publish; bypass must not publish them.
    inside (processor).setMeters (1.0f, 1.0f);

    // An amplitude of 1.5 would be clamped on the processed path; here it must pass unchanged.
    auto input = noise (3 * n, 1.5f); // beyond full scale: no clamp on this path
    const auto output = processBlocks (processor, input, 512, Path::bypassed);
    EXPECT_EQ (maxDelayedError (output.left, input.left, n), 0.0f);
    EXPECT_EQ (maxDelayedError (output.right, input.right, n), 0.0f);
    EXPECT_EQ (processor.peakLeft, 0.0f);
    EXPECT_EQ (processor.peakRight, 0.0f);
    EXPECT_EQ (processor.clipLevel, 0.5f);
    EXPECT_EQ (processor.punchMeter, 0.25f);
    EXPECT_EQ (processor.sizzleMeter, 0.125f);
}

// A block of fewer than two channels (the layout always has two outputs, but a host may hand
// over less): both paths leave it as it came and write nothing beyond it.
TEST (ProcessorBlock, FewerThanTwoChannelsLeaveTheBufferAlone)
{
    // A one-channel buffer must come out byte for byte as it went in, on both paths.
    for (const auto path : { Path::processed, Path::bypassed })
    {
        Processor processor;
        processor.prepareToPlay (44100.0, 64);
        const auto input = noise (64, 0.5f);
        juce::AudioBuffer<float> buffer (1, 64);
        buffer.copyFrom (0, 0, input.left.data(), 64);
        juce::MidiBuffer midi;

        // 100 blocks of 64 gives 6400 samples, more than the 2048-sample latency at 44.1 kHz, so
        // any written output would have surfaced.
        for (int block = 0; block < 100; ++block)
        {
            if (path == Path::processed)
                processor.processBlock (buffer, midi);
            else
                processor.processBlockBypassed (buffer, midi);
        }
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (0), input.left.data(), 64 * sizeof (float)), 0);
    }
}

// Channels 2 and 3 and the MIDI buffer must survive both paths unchanged, while channels 0 and 1
// are processed.
TEST (ProcessorBlock, MidiAndChannelsBeyondTheSecondAreUntouched)
{
    Processor processor;
    processor.prepareToPlay (44100.0, 64);

    juce::AudioBuffer<float> buffer (4, 64);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, 0.01f * (float) (ch + 1) * (float) (i % 7));
    const juce::AudioBuffer<float> original (buffer);

    juce::MidiBuffer midi;
    // Two events at different positions, so the order and sample positions can be checked.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 7, 64), 40);
    const juce::MidiBuffer originalMidi (midi);

    // The same buffer goes through the processed path and then the bypassed one. Channels 2 and 3
    // must still equal the original after both.
    for (const auto path : { Path::processed, Path::bypassed })
    {
        if (path == Path::processed)
            processor.processBlock (buffer, midi);
        else
            processor.processBlockBypassed (buffer, midi);

        for (int ch = 2; ch < 4; ++ch)
            for (int i = 0; i < 64; ++i)
                EXPECT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
        EXPECT_NE (buffer.getSample (0, 10), original.getSample (0, 10)); // the first two did change

        ASSERT_EQ (midi.getNumEvents(), originalMidi.getNumEvents());
        auto expected = originalMidi.begin();
        // Walks both buffers in step, comparing each event's position and raw bytes.
        for (const auto event : midi)
        {
            const auto want = *expected++;
            EXPECT_EQ (event.samplePosition, want.samplePosition);
            ASSERT_EQ (event.numBytes, want.numBytes);
            EXPECT_EQ (std::memcmp (event.data, want.data, (size_t) event.numBytes), 0);
        }
    }
}
} // namespace
