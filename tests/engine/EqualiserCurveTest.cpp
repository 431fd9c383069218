// The equaliser gain table and the bins' positions in it.
#include "engine/AmplioraProAudioProcessor.h"
#include "support/EngineTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Converts a linear gain to decibels; zero or negative gains give no finite result.
float decibels (float gain) { return 20.0f * std::log10 (gain); }

const float plus12 = std::pow (10.0f, 12.0f / 20.0f);  // 3.981
const float minus12 = std::pow (10.0f, -12.0f / 20.0f); // 0.2512

// Each test gets a new processor prepared at 44100 Hz. The members initialise in declaration
// order: processor, then the engine reference into it, then the access object on that engine.
// Reordering them would bind to objects not yet constructed.
class EqualiserCurve : public ::testing::Test
{
protected:
    AmplioraProAudioProcessor processor;
    SpectralStereoEngine& engine = *processor.engine;
    EngineTestAccess internals { engine };

    void SetUp() override { processor.prepareToPlay (44100.0, 512); } // bins 1024

    void setCurve (std::vector<EqualiserPoint> points)
    {
        // The count is the vector's size, so an empty vector passes a count of 0;
        // FewerThanTwoPointsKeepTheTables relies on this.
        engine.setEqualiserCurve (points.data(), (int) points.size());
    }

    // What the next frame reads.
    const EqualiserTables::Tables& tables() { return internals.publishedEqualiser(); }
    // Index t is not range-checked; callers keep it below bins().
    float entry (int t) { return tables().gain[(size_t) t]; }

    // Copies only the first bins() entries, since the table can hold entries beyond the current
    // bin count.
    std::vector<float> gains()
    {
        const auto& gain = tables().gain;
        return { gain.begin(), gain.begin() + internals.bins() };
    }
};

// Re-prepares the same processor at each rate in turn, so entries left at one size are checked
// again at the next.
TEST_F (EqualiserCurve, DefaultPointsGiveUnityEverywhere)
{
    for (const double rate : { 44100.0, 96000.0, 48000.0 })
    {
        processor.prepareToPlay (rate, 512);
        for (int t = 0; t < internals.bins(); ++t)
            ASSERT_EQ (entry (t), 1.0f) << rate << " Hz, entry " << t;
    }
}

TEST_F (EqualiserCurve, RisingCurveRunsFromCutToBoost)
{
    setCurve ({ { 0.0f, 0.0f }, { 1.0f, 1.0f } });

    // Entry 0 is the full 12 dB cut; the last entry stops just short of +12 dB, and the middle
    // entry sits near 0 dB.
    EXPECT_NEAR (entry (0), minus12, 1e-5f * minus12);
    EXPECT_NEAR (decibels (entry (1023)), 11.99f, 0.01f);
    EXPECT_LT (entry (1023), plus12);
    EXPECT_NEAR (decibels (entry (512)), 0.0f, 0.05f);
    // Strictly rising across every neighbouring pair, so no two entries repeat on a rising line.
    for (int t = 1; t < 1024; ++t)
        ASSERT_GT (entry (t), entry (t - 1)) << "entry " << t;
}

TEST_F (EqualiserCurve, EachSegmentStartsAtItsOwnPoint)
{
    // Fills every entry with the cut first, so any entry the next curve fails to write stays
    // visibly at minus12.
    setCurve ({ { 0.0f, 0.0f }, { 1.0f, 0.0f } }); // −12 dB everywhere, to see what is rewritten
    // The level is 0.5 (unity) at x = 0, peaks at 1.0 (+12 dB) at x = 0.5, and returns to unity at
    // x = 1; entries 512 and 513 both sit at that peak.
    setCurve ({ { 0.0f, 0.5f }, { 0.5f, 1.0f }, { 1.0f, 0.5f } });

    EXPECT_EQ (entry (0), 1.0f);
    EXPECT_NEAR (entry (512), plus12, 1e-4f * plus12); // the end of the first segment …
    EXPECT_NEAR (entry (513), plus12, 1e-4f * plus12); // … and the start of the second
    EXPECT_NEAR (decibels (entry (1023)), 0.0f, 0.1f); // the walk reaches the last entry
}

struct WalkCase
{
    const char* name;
    std::vector<EqualiserPoint> points;
    // The highest entry the curve is expected to write; every entry above it keeps the cut written
    // before.
    int lastWritten;
};

void PrintTo (const WalkCase& c, std::ostream* os) { *os << c.name; }

class PartialWalks : public EqualiserCurve, public ::testing::WithParamInterface<WalkCase>
{
};

TEST_P (PartialWalks, LeaveTheEntriesBeyondTheWalk)
{
    const auto& c = GetParam();
    setCurve ({ { 0.0f, 0.0f }, { 1.0f, 0.0f } });
    setCurve (c.points);

    for (int t = 0; t <= c.lastWritten; ++t)
        ASSERT_EQ (entry (t), 1.0f) << c.name << ", entry " << t;
    for (int t = c.lastWritten + 1; t < internals.bins(); ++t)
        ASSERT_NEAR (entry (t), minus12, 1e-6f) << c.name << ", entry " << t;
}

// The cases are a curve starting after x = 0, a curve ending at x = 0.5, and a zero-width first
// segment with both points at x = 0, which must not stop the walk from reaching the next point.
INSTANTIATE_TEST_SUITE_P (Cases, PartialWalks,
                          ::testing::Values (WalkCase { "first_point_at_0_2", { { 0.2f, 0.5f }, { 1.0f, 0.5f } }, 819 },
                                             WalkCase { "last_point_at_0_5", { { 0.0f, 0.5f }, { 0.5f, 0.5f } }, 512 },
                                             WalkCase { "zero_width_segment",
                                                        { { 0.0f, 0.5f }, { 0.0f, 0.5f }, { 0.25f, 0.5f } },
                                                        257 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// Setting one point and then none leaves both the gain and the index tables exactly as the
// three-point curve left them.
TEST_F (EqualiserCurve, FewerThanTwoPointsKeepTheTables)
{
    setCurve ({ { 0.0f, 0.2f }, { 0.4f, 0.9f }, { 1.0f, 0.6f } });
    const auto before = gains();
    const std::vector<float> indexBefore (tables().index.begin(), tables().index.begin() + internals.bins());

    setCurve ({ { 0.5f, 1.0f } });
    setCurve ({});

    EXPECT_EQ (gains(), before);
    EXPECT_EQ (std::vector<float> (tables().index.begin(), tables().index.begin() + internals.bins()), indexBefore);
}

TEST_F (EqualiserCurve, LevelsBeyondTheRangeAndOvershootStayWithinTheRange)
{
    // Levels of 2.0 and −1.0 lie outside 0..1, and the sharp dip and rise near x = 0.3 invite
    // overshoot; every entry must still lie between cut and boost, with 1e-6 relative slack. Entry
    // 0 must read exactly the boost.
    setCurve ({ { 0.0f, 2.0f }, { 0.3f, -1.0f }, { 0.35f, 1.0f }, { 0.4f, 0.0f }, { 1.0f, 1.0f } });

    for (const float gain : gains())
    {
        ASSERT_GE (gain, minus12 * (1.0f - 1e-6f));
        ASSERT_LE (gain, plus12 * (1.0f + 1e-6f));
    }
    EXPECT_NEAR (entry (0), plus12, 1e-5f * plus12);
}

struct RangeCase
{
    float eqGain;
    // The expected linear gains 10^(∓eqGain/20); for example, 24 dB gives 0.0631 and 15.85, and 0
    // dB gives 1 for both.
    float cut;
    float boost;
};

void PrintTo (const RangeCase& c, std::ostream* os) { *os << c.eqGain << " dB"; }

class EqualiserRange : public EqualiserCurve, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P (EqualiserRange, ScalesTheCurve)
{
    const auto c = GetParam();
    // Set directly on the engine before any curve, so the flat curves at level 0 and level 1 must
    // fill every entry with exactly the cut or exactly the boost for this range.
    engine.eqGain = c.eqGain;

    setCurve ({ { 0.0f, 0.0f }, { 1.0f, 0.0f } });
    for (const float gain : gains())
        ASSERT_NEAR (gain, c.cut, 0.001f * c.cut);

    setCurve ({ { 0.0f, 1.0f }, { 1.0f, 1.0f } });
    for (const float gain : gains())
        ASSERT_NEAR (gain, c.boost, 0.001f * c.boost);
}

INSTANTIATE_TEST_SUITE_P (Ranges, EqualiserRange,
                          ::testing::Values (RangeCase { 12.0f, 0.2512f, 3.981f }, RangeCase { 24.0f, 0.0631f, 15.85f },
                                             RangeCase { 2.0f, 0.794f, 1.259f }, RangeCase { 0.0f, 1.0f, 1.0f }));

TEST_F (EqualiserCurve, BinsMapOntoTheWarpedAxis)
{
    ASSERT_EQ (internals.bins(), 1024);
    // At 44100 Hz with 1024 bins, the bin width is 44100 / 2048 = 21.533203 Hz.
    ASSERT_NEAR (internals.binWidth(), 21.533203f, 1e-5f);
    const auto& index = tables().index;

    // Each bin's value is a fractional position in the gain table. Bins below the axis clamp to 0.
    // Bin 930 (930 × 21.533 ≈ 20026 Hz) falls between 1022 and 1023, and from bin 931 (≈ 20047 Hz)
    // every bin clamps to 1023.
    EXPECT_EQ (index[0], 0.0f);
    EXPECT_EQ (index[1], 0.0f); // 21.5 Hz, below the axis
    EXPECT_GT (index[930], 1022.0f); // 20 026 Hz, just below the top
    EXPECT_LT (index[930], 1023.0f);
    for (int k = 931; k < 1024; ++k) // from 20 047 Hz
        ASSERT_EQ (index[(size_t) k], 1023.0f) << "bin " << k;
    for (int k = 1; k < 1024; ++k)
        ASSERT_GE (index[(size_t) k], index[(size_t) k - 1]) << "bin " << k;

    // 1290 Hz is the middle of the axis (x = 0.5).
    const float middleBin = 1290.0f / internals.binWidth();
    // 1290 / 21.533 ≈ 59.9, so k = 59; the position 511.5 must fall between bins 59 and 60.
    const int k = (int) middleBin;
    EXPECT_LT (index[(size_t) k], 511.5f);
    EXPECT_GT (index[(size_t) k + 1], 511.5f);
}

// The lookup as frames run it: unit magnitudes through the synthesis kernels the engine chose,
// so each output value is the bin's equaliser gain.
TEST_F (EqualiserCurve, BinGainInterpolatesBetweenNeighbouringEntries)
{
    // Requires the engine to use the fastest kernels, so the lookup checked here is the one frames
    // actually run.
    ASSERT_EQ (&internals.kernels(), &SpectralKernels::fastest());
    setCurve ({ { 0.0f, 0.0f }, { 1.0f, 1.0f } });
    const auto& table = tables().gain;
    const auto& index = tables().index;

    const int bins = internals.bins();
    std::vector<float> frame ((size_t) (2 * bins + 1)), ones ((size_t) (2 * bins), 1.0f), none ((size_t) bins);
    const std::vector<int> calm ((size_t) bins, 1);
    internals.kernels().synthesise ({ frame.data(), ones.data(), ones.data(), calm.data(), none.data(), none.data(),
                                      table.data(), index.data(), 0, bins, bins, true, 0.0f, 0.0f, 1.0f, 1.0f, 0,
                                      bins, bins });

    // Bin 1 has index 0 and bin 1000 lies past bin 931, where the index is exactly 1023, so both
    // outputs equal a table entry with no interpolation.
    EXPECT_EQ (frame[1], table[0]);
    EXPECT_EQ (frame[1000], table[1023]);
    // Stops before bin 930, so each index stays below 1023 and i + 1 never passes the last entry.
    for (int k = 2; k < 930; ++k)
    {
        const auto i = (size_t) index[(size_t) k];
        const float t = index[(size_t) k] - (float) i;
        ASSERT_NEAR (frame[(size_t) k], (1.0f - t) * table[i] + t * table[i + 1], 2e-6f) << "bin " << k;
    }
}

// Entries that no curve has written pass at unity: after the frame size grows, a curve that ends
// below x = 1 leaves the new top entries alone, and they must not silence those bins.
TEST (EqualiserTable, EntriesNoCurveHasWrittenAreUnity)
{
    AmplioraProAudioProcessor processor;
    auto& engine = *processor.engine;
    EngineTestAccess internals (engine);
    processor.setParameterValue ("eqX1", 0.5f); // the curve now ends at x = 0.5
    processor.prepareToPlay (48000.0, 512);     // 1024 bins grow to 2048
    ASSERT_EQ (internals.bins(), 2048);

    const auto& tables = internals.publishedEqualiser();
    // After the table grows, every entry, whether or not the curve wrote it, must be exactly 1.
    for (int t = 0; t < internals.bins(); ++t)
        ASSERT_EQ (tables.gain[(size_t) t], 1.0f) << "entry " << t;

    // A 12 kHz sine comes out as it went in, one frame later.
    const int length = 6 * engine.getFrameSize();
    const int delay = engine.getFrameSize();
    std::vector<float> left ((size_t) length), right ((size_t) length);
    for (int i = 0; i < length; ++i)
        left[(size_t) i] = right[(size_t) i] = 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 12000.0f * (float) i / 48000.0f);
    const auto input = left;

    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += 512)
    {
        float* channels[] = { left.data() + start, right.data() + start };
        juce::AudioBuffer<float> block (channels, 2, 512);
        processor.processBlock (block, midi);
    }

    float largestError = 0.0f;
    // Skips the first two frames and compares each sample with the input one frame earlier.
    for (int i = 2 * engine.getFrameSize(); i < length; ++i)
        largestError = std::max (largestError, std::abs (left[(size_t) i] - input[(size_t) (i - delay)]));
    EXPECT_LT (largestError, 1e-4f);

    // Entries a curve wrote at a larger size and that a smaller size dropped are unity again
    // when the size grows back.
    const EqualiserPoint boost[] = { { 0.0f, 1.0f, false }, { 1.0f, 1.0f, false } };
    // The boost is written at the larger 96000 Hz size. Preparing at 44100 Hz shrinks the table to
    // 1024 bins, and preparing at 96000 Hz grows it back; entries from 1025 up must then read
    // unity rather than the old boost.
    processor.prepareToPlay (96000.0, 512);
    engine.setEqualiserCurve (boost, 2);
    processor.prepareToPlay (44100.0, 512);
    processor.prepareToPlay (96000.0, 512);
    const auto& regrown = internals.publishedEqualiser();
    for (int t = 1025; t < internals.bins(); ++t)
        ASSERT_EQ (regrown.gain[(size_t) t], 1.0f) << "entry " << t;
}
} // namespace
