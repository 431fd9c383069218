/*
 * Checks that the engine's block call gives output bit-identical to calling processSample once per
 * sample. For each case in the table, a reference Render prepared for 512-sample blocks runs the
 * input sample by sample. Then a fresh Render per host block size runs the same input through the
 * block path. Both paths apply the case's changes at the same sample positions. The input is
 * seeded noise at least 16123 samples long, and a peak check stops two near-silent outputs from
 * passing as a match. The whole table runs at each of four sample rates.
 */
#include "engine/AmplioraProAudioProcessor.h"
#include "engine/ParameterTable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

// The engine's block path against its sample-by-sample path: over a table of settings, rates and
// host block sizes, with parameter changes and on/off switches landing inside blocks and between
// hop boundaries, the outputs must be the same bit for bit.
namespace
{
using namespace harness;

// A parameter id and value applied before prepareToPlay, so the prepared engine starts from them.
struct Setting
{
    juce::String id;
    float value;
};

// A change made as host automation on the audio thread, just before sample `at`; a host that
// automates sample-accurately splits its block there.
struct Change
{
    // Matched by equality against the sample index in applyChangesAt, so several changes at one
    // index all apply, in table order, before that sample.
    int at;
    juce::String id;
    float value;
};

struct Case
{
    const char* name;
    std::vector<Setting> settings; // before prepare
    std::vector<Change> changes;
    // Passed to noise as the input level, and also scales the threshold the reference output's
    // peak must clear.
    float amplitude;
};

namespace P = ParameterIds;

// A function-local static, so the table is built once on first use and shared by every rate;
// Render keeps a reference into it, which stays valid for the whole run.
const std::vector<Case>& cases()
{
    // Every change index is below 16123, the shortest input the test builds, so every change is
    // applied. Changes that share an index, such as the two at 700 or the two at 2100, apply in
    // listed order, and the last one for an id wins.
    static const std::vector<Case> table{
        {"neutral", {}, {}, 0.5f},
        {"widened, punch, sizzle, equaliser",
         {{P::stereoWidth, 0.8f}, {P::punch, 0.8f}, {P::sizzle, 0.4f}, {P::eqY (0), 0.3f}},
         {},
         0.5f},
        {"narrowed and shaped (both cubics)", {{P::stereoWidth, 0.2f}, {P::shape, 0.9f}}, {}, 0.7f},
        {"full shape with soft clip, loud, gain", {{P::shape, 1.0f}, {P::gain, 0.9f}}, {}, 0.95f},
        {"input stage of algorithm 2",
         {{P::algorithm, 2.0f}, {P::stereoWidth, 0.9f}, {P::gain, 0.7f}},
         {},
         0.6f},
        {"mono split and panning widening",
         {{P::algorithm, 3.0f}, {P::stereoWidth, 1.0f}},
         {{2500, P::algorithm, 1.0f}},
         0.5f},
        {"switched off from the start", {{P::active, 0.0f}, {P::shape, 0.5f}}, {}, 0.5f},
        // Near silence: the tiny offsets the rings add to every input sample decide the output.
        {"near silence, widened", {{P::stereoWidth, 0.8f}}, {}, 1e-9f},
        {"near silence through the input stage of algorithm 2",
         {{P::algorithm, 2.0f}, {P::stereoWidth, 0.9f}},
         {},
         1e-9f},
        {"fade out, reversed half way, fade in",
         {{P::shape, 0.3f}},
         {{1001, P::active, 0.0f}, {3999, P::active, 1.0f}},
         0.5f},
        {"fade out to the end, then on again",
         {{P::stereoWidth, 0.3f}},
         {{517, P::active, 0.0f}, {14003, P::active, 1.0f}},
         0.5f},
        {"switch off and on before the next sample",
         {},
         {{700, P::active, 0.0f}, {700, P::active, 1.0f}},
         0.5f},
        {"parameters changing inside blocks",
         {{P::shape, 0.2f}},
         {{333, P::stereoWidth, 0.3f},
          {1500, P::shape, 0.75f},
          {2100, P::algorithm, 2.0f},
          {2100, P::stereoWidth, 0.95f},
          {2999, P::gain, 0.35f},
          {3333, P::eqY (0), 0.2f},
          {4097, P::shape, 1.0f},
          {5555, P::punch, 0.0f},
          {6001, P::sizzle, 1.0f},
          {7777, P::stereoWidth, 0.0f},
          {9001, P::shape, 0.0f}},
         0.8f},
    };
    return table;
}

// A size of 1 makes one block call per sample; 7 and 500 end blocks away from any power-of-two
// boundary; 2048 and 8192 exceed the 512 the reference was prepared with.
constexpr int blockSizes[] = {1, 7, 64, 500, 512, 2048, 8192};

class Render
{
public:
    // Settings go in before prepareToPlay so the prepared state already holds them; blockSize is
    // the block size the engine is prepared for.
    Render (const Case& c, double rate, int blockSize)
        : testCase (c)
    {
        for (const auto& setting : c.settings)
            processor.setParameterValue (setting.id, setting.value);
        processor.prepareToPlay (rate, blockSize);
    }

    // Used only to size the test input.
    int latency() const { return processor.getLatencySamples(); }

    // Today's reference: one call per sample.
    Stereo sampleBySample (const Stereo& input)
    {
        // The output goes to a separate buffer that starts silent, while inBlocks processes a copy
        // of the input in place; both are compared only after processing.
        auto output = silence (input.size());
        auto& engine = *processor.engine;
        for (int i = 0; i < input.size(); ++i)
        {
            // Applying a change before sample i matches the block path, where a split begins
            // exactly at the change.
            applyChangesAt (i);
            const auto n = (size_t) i;
            engine.processSample (input.left[n], input.right[n], &output.left[n], &output.right[n]);
        }
        return output;
    }

    // Host blocks through the block path, split where a change lands inside one.
    Stereo inBlocks (const Stereo& input, int blockSize)
    {
        // The block path works in place, so the output starts as a copy of the input.
        auto output = input;
        auto& engine = *processor.engine;
        for (int start = 0; start < input.size(); start += blockSize)
        {
            const int end = std::min (start + blockSize, input.size());
            // Splits each host block at every change inside it. Example with block size 512 and a
            // change at 333: from 0, nothing applies and the next change is 333, so 0..333 runs;
            // from 333, the change applies and the next change is 1500, so 333..512 runs.
            for (int from = start; from < end;)
            {
                applyChangesAt (from);
                // nextChangeAfter returns INT_MAX when no later change exists, so min falls back
                // to the block end.
                const int to = std::min (end, nextChangeAfter (from));
                engine.process (output.left.data() + from, output.right.data() + from, to - from);
                from = to;
            }
        }
        return output;
    }

private:
    void applyChangesAt (int position)
    {
        for (const auto& change : testCase.changes)
            if (change.at == position)
                processor.setParameterValue (change.id, change.value);
    }

    // The comparison is strictly greater, so the change at `from` that was just applied never
    // yields a zero-length span.
    int nextChangeAfter (int position) const
    {
        int next = INT_MAX;
        for (const auto& change : testCase.changes)
            if (change.at > position)
                next = std::min (next, change.at);
        return next;
    }

    // Held by reference, so the Case must outlive the Render; the static table in cases()
    // guarantees this.
    const Case& testCase;
    Processor processor;
};

class BlockPath : public testing::TestWithParam<double>
{
};

TEST_P (BlockPath, MatchesTheSampleBySamplePathBitForBit)
{
    const double rate = GetParam();
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.name);
        Render reference (c, rate, 512);
        const int n = reference.latency();
        // Length is the larger of three latencies and 16000, plus 123. Example: a latency of 4096
        // gives 3 × 4096 = 12288, so the length is 16123. Then 16123 mod 512 = 251, which leaves a
        // partial last block for most sizes. The fixed seed 7 keeps the input the same on every
        // run.
        const auto input = noise (std::max (3 * n, 16000) + 123, c.amplitude, 7);
        const auto expected = reference.sampleBySample (input);
        const auto louder = [] (float a, float b) { return std::abs (a) < std::abs (b); };
        // Largest absolute left sample of the reference. The assertion below rejects a case whose
        // output is under 20% of the input amplitude, where matching outputs would prove little.
        const float peak = std::abs (*std::max_element (expected.left.begin(), expected.left.end(), louder));
        ASSERT_GT (peak, 0.2f * c.amplitude);

        for (const int blockSize : blockSizes)
        {
            SCOPED_TRACE ("block size " + std::to_string (blockSize));
            // A new Render for each block size, so each run starts from fresh state with the
            // case's settings and is prepared for that size.
            Render render (c, rate, blockSize);
            const auto actual = render.inBlocks (input, blockSize);
            EXPECT_TRUE (bitIdentical (actual.left, expected.left));
            EXPECT_TRUE (bitIdentical (actual.right, expected.right));
        }
    }
}

// Names each instance by its rate truncated to an integer, for example 44100Hz.
INSTANTIATE_TEST_SUITE_P (Rates, BlockPath, testing::Values (44100.0, 48000.0, 88200.0, 96000.0),
                          [] (const auto& testCase) { return std::to_string ((int) testCase.param) + "Hz"; });
} // namespace
