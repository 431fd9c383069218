// The vector kernels of the frame against the scalar reference loops, on the same inputs.
#include "engine/SpectralKernels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace SpectralKernels;

// Relative tolerance shared by every comparison in this file.
constexpr float tolerance = 1e-5f; // relative

std::vector<float> randomValues (int count, float low, float high, std::mt19937& rng)
{
    std::uniform_real_distribution<float> uniform (low, high);
    std::vector<float> values ((size_t) count);
    for (auto& value : values)
        value = uniform (rng);
    return values;
}

void expectClose (const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what)
{
    // The absolute 1e-30 lets an expected 0 match only a value that is zero or nearly so.
    ASSERT_EQ (actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR (actual[i], expected[i], tolerance * std::abs (expected[i]) + 1e-30f) << what << " [" << i << "]";
}

// Parameterised by kernel kind. SetUp skips kinds this CPU lacks, so each check compares one
// vector kernel with the scalar one.
class VectorKernels : public ::testing::TestWithParam<Kind>
{
protected:
    void SetUp() override
    {
        if (! isAvailable (GetParam()))
            GTEST_SKIP() << "not available on this CPU";
    }

    const Kernels& vector() const { return kernels (GetParam()); }
    static const Kernels& reference() { return kernels (Kind::scalar); }

    void synthesisCases (int bins, const std::vector<float>& norm, const std::vector<float>& magnitudes,
                         const std::vector<float>& punchCurve, const std::vector<float>& sizzleCurve,
                         const std::vector<float>& eqTable, const std::vector<float>& eqIndex,
                         const std::vector<int>& calm, const std::string& table);

    // A fixed seed, so both kernels in a test see the same inputs on every run.
    std::mt19937 rng { 11 };
};

TEST_P (VectorKernels, AnalysisMatches)
{
    const int bins = 1024;
    // Frames hold N + 1 values, as the engine's frames do.
    const int N = 2 * bins;
    auto frame0 = randomValues (N + 1, -40.0f, 40.0f, rng);
    auto frame1 = randomValues (N + 1, -40.0f, 40.0f, rng);
    // Both values of bin 5 are cleared, so that bin's magnitude is the floor sqrt(eps).
    frame1[5] = frame1[5 + bins] = 0.0f; // silent bin: magnitude sqrt(eps)
    auto previous = randomValues (bins, 0.0f, 120.0f, rng);
    std::vector<int> calm ((size_t) bins);
    // Multiples of 3 start at 0, other multiples of 7 at INT_MAX, and the rest at k. This covers
    // reset, ordinary and saturated counts.
    for (int k = 0; k < bins; ++k)
        calm[(size_t) k] = k % 3 == 0 ? 0 : (k % 7 == 0 ? INT_MAX : k);

    struct Result
    {
        std::vector<float> mag0, mag1, ratio, previous;
        std::vector<int> calm;
    };
    // Each run starts from its own copies of the previous sums and calm counts, because analyse
    // updates both in place.
    const auto run = [&] (const Kernels& k)
    {
        Result r { std::vector<float> ((size_t) bins), std::vector<float> ((size_t) bins),
                   std::vector<float> ((size_t) bins), previous, calm };
        k.analyse ({ { frame0.data(), frame1.data() },
                     { r.mag0.data(), r.mag1.data() },
                     r.ratio.data(),
                     r.previous.data(),
                     r.calm.data(),
                     bins,
                     1e-12f });
        return r;
    };

    const auto expected = run (reference());
    const auto actual = run (vector());
    expectClose (actual.mag0, expected.mag0, "left magnitudes");
    expectClose (actual.mag1, expected.mag1, "right magnitudes");
    expectClose (actual.ratio, expected.ratio, "ratios");
    expectClose (actual.previous, expected.previous, "sums");
    EXPECT_EQ (actual.calm, expected.calm);

    // A count at its maximum stays there instead of wrapping round to a negative count.
    int held = 0;
    for (int k = 0; k < bins; ++k)
        if (calm[(size_t) k] == INT_MAX && expected.ratio[(size_t) k] <= 1.5f)
        {
            EXPECT_EQ (expected.calm[(size_t) k], INT_MAX) << "bin " << k;
            ++held;
        }
    EXPECT_GT (held, 0);
}

TEST_P (VectorKernels, NormalisationMatchesOverAnyRange)
{
    const int bins = 512;
    const auto frame = randomValues (2 * bins + 1, -10.0f, 10.0f, rng);
    const auto magnitudes = randomValues (bins, 1e-6f, 20.0f, rng);

    // Full, partial and single-bin ranges. Starts and ends that are not multiples of 4 or 8 make
    // the vector kernels handle both leftover ends.
    for (const auto& range : { std::pair { 0, bins }, std::pair { 3, 250 }, std::pair { 17, 18 } })
    {
        std::vector<float> expected ((size_t) (2 * bins)), actual ((size_t) (2 * bins));
        reference().normalise (frame.data(), expected.data(), magnitudes.data(), range.first, range.second, bins);
        vector().normalise (frame.data(), actual.data(), magnitudes.data(), range.first, range.second, bins);
        expectClose (actual, expected, "range from " + std::to_string (range.first));
    }
}

TEST_P (VectorKernels, StereoAlgorithmsMatch)
{
    const int bins = 2048;
    auto left = randomValues (bins, 1e-6f, 50.0f, rng);
    auto right = randomValues (bins, 1e-6f, 50.0f, rng);
    std::vector<int> calm ((size_t) bins);
    for (int k = 0; k < bins; ++k)
    {
        // Multiples of 5 are transient; the others carry counts from 1 to 4.
        calm[(size_t) k] = k % 5 == 0 ? 0 : 1 + k % 4;
        if (k % 11 == 0)
            right[(size_t) k] = left[(size_t) k]; // centred
        // Bin 143, a multiple of both, ends one-sided, since this assignment comes second.
        if (k % 13 == 0)
            right[(size_t) k] = 1e-6f; // one channel only
    }

    // Algorithm 9 covers an unknown value. Each algorithm runs at two widths.
    for (const int algorithm : { 0, 1, 2, 3, 9 })
    {
        for (const float width : { 1.3f, 2.0f })
        {
            // Fresh copies for each kernel and each case, since applyStereo changes the magnitudes
            // in place.
            auto expectedLeft = left, expectedRight = right, actualLeft = left, actualRight = right;
            reference().applyStereo ({ expectedLeft.data(), expectedRight.data(), calm.data(), bins, algorithm, width });
            vector().applyStereo ({ actualLeft.data(), actualRight.data(), calm.data(), bins, algorithm, width });
            const auto what = "algorithm " + std::to_string (algorithm) + ", width " + std::to_string (width);
            expectClose (actualLeft, expectedLeft, what + ", left");
            expectClose (actualRight, expectedRight, what + ", right");
        }
    }
}

TEST_P (VectorKernels, SynthesisMatches)
{
    const int bins = 2048;
    const auto norm = randomValues (2 * bins, -1.0f, 1.0f, rng);
    const auto magnitudes = randomValues (bins, 1e-6f, 30.0f, rng);
    const auto punchCurve = randomValues (bins, 0.0f, 1.0f, rng);
    const auto sizzleCurve = randomValues (bins, 0.0f, 1.0f, rng);
    const auto eqTable = randomValues (bins, 0.06f, 16.0f, rng);
    std::vector<int> calm ((size_t) bins);
    for (int k = 0; k < bins; ++k)
        calm[(size_t) k] = k % 3 == 0 ? 0 : 2;

    // Positions inside the table, and positions up to twice beyond its last entry (as an index
    // table left from a larger frame would hold), which read the last entry.
    std::vector<float> eqIndex ((size_t) bins);
    for (const float slope : { 0.93f, 2.0f })
    {
        // With slope 0.93 every index stays inside the table. With slope 2 indices reach 2 · bins,
        // beyond the last entry.
        const float limit = slope < 1.0f ? (float) (bins - 1) : (float) (2 * bins);
        for (int k = 0; k < bins; ++k)
            eqIndex[(size_t) k] = std::min (limit, std::max (0.0f, (float) k * slope - 7.3f));
        synthesisCases (bins, norm, magnitudes, punchCurve, sizzleCurve, eqTable, eqIndex, calm,
                        "slope " + std::to_string (slope));
    }
}

void VectorKernels::synthesisCases (int bins, const std::vector<float>& norm, const std::vector<float>& magnitudes,
                                    const std::vector<float>& punchCurve, const std::vector<float>& sizzleCurve,
                                    const std::vector<float>& eqTable, const std::vector<float>& eqIndex,
                                    const std::vector<int>& calm, const std::string& table)
{

    struct Case
    {
        bool effectOn;
        float punch;
        float sizzle;
        int firstBin;
        int endBin;
        int punchTopBin;
    };
    // Two punch settings and top bins with the effect on, one with it off, and a partial range
    // from bin 5 to 1999 with no sizzle.
    for (const auto c : { Case { true, 3.0f, 12.0f, 0, bins, 20 }, Case { true, -2.0f, 24.0f, 0, bins, 11 },
                          Case { false, 0.0f, 0.0f, 0, bins, 20 }, Case { true, 9.3f, 0.0f, 5, 1999, 61 } })
    {
        const auto run = [&] (const Kernels& k, std::vector<float>& frame)
        {
            // Filled with −7 first, so any value one kernel writes and the other does not shows up
            // as a mismatch.
            frame.assign ((size_t) (2 * bins + 1), -7.0f);
            return k.synthesise ({ frame.data(), norm.data(), magnitudes.data(), calm.data(), punchCurve.data(),
                                   sizzleCurve.data(), eqTable.data(), eqIndex.data(), c.firstBin, c.endBin, bins,
                                   c.effectOn, c.punch, c.sizzle, 1.0f / 8192.0f, 1.7f, c.punchTopBin, 938, 1280 });
        };
        std::vector<float> expectedFrame, actualFrame;
        const auto expected = run (reference(), expectedFrame);
        const auto actual = run (vector(), actualFrame);

        const auto what = table + ", punch " + std::to_string (c.punch) + ", from bin " + std::to_string (c.firstBin);
        expectClose (actualFrame, expectedFrame, what);
        // The punch meter must match bit for bit, while the sizzle meter is allowed the relative
        // tolerance.
        EXPECT_EQ (actual.punch, expected.punch) << what;
        EXPECT_NEAR (actual.sizzle, expected.sizzle, tolerance * expected.sizzle) << what;
        // Non-zero meters show that the compared values were really accumulated.
        EXPECT_NE (expected.punch, 0.0f);
        EXPECT_NE (expected.sizzle, 0.0f);
    }
}

// The display reads only inside the half spectrum: a frame of N + 1 values carries a NaN in
// its last value, which the layout never uses.
TEST_P (VectorKernels, DisplayPointsMatchAndStayInsideTheSpectrum)
{
    const int bins = 1024;
    auto frame = randomValues (2 * bins + 1, -1.0f, 1.0f, rng);
    // Any read of the last value would turn a result into NaN, which the finiteness check catches.
    frame[(size_t) (2 * bins)] = std::numeric_limits<float>::quiet_NaN();

    // Frequency of point 511. The bins per Hz of 1023.5 / top and 1024 / top put that point half a
    // bin before, and exactly at, the spectrum's end.
    const float top = 40.0f + 20000.0f * std::pow (511.0f / 512.0f, 4.0f);
    for (const float binsPerHz : { 2048.0f / 44100.0f, 4096.0f / 96000.0f, 2048.0f / 32000.0f, 1023.5f / top,
                                   1024.0f / top, 2048.0f / 8000.0f })
    {
        std::vector<float> expected (numDisplayPoints), actual (numDisplayPoints, -1.0f);
        reference().displayPoints (frame.data(), bins, binsPerHz, expected.data());
        vector().displayPoints (frame.data(), bins, binsPerHz, actual.data());

        const auto what = "bins per Hz " + std::to_string (binsPerHz);
        for (const float value : expected)
            ASSERT_TRUE (std::isfinite (value)) << what;
        expectClose (actual, expected, what);
    }

    // Point 511 at bin position 1023.5: only bin 1023 counts, with weight (1 − t)².
    std::vector<float> points (numDisplayPoints);
    vector().displayPoints (frame.data(), bins, 1023.5f / top, points.data());
    // The remaining weight 1 − t = 0.5 scales both values of bin 1023 before they are squared.
    const float a0 = 0.5f * frame[1023], a1 = 0.5f * frame[1023 + bins];
    EXPECT_NEAR (points[511], a0 * a0 + a1 * a1, 1e-3f * (a0 * a0 + a1 * a1));
}

// Only the vector kinds are compared. The scalar kernels serve as the reference and are not a
// parameter.
INSTANTIATE_TEST_SUITE_P (Kinds, VectorKernels, ::testing::Values (Kind::sse2, Kind::avx2),
                          [] (const auto& kind) { return kind.param == Kind::sse2 ? "sse2" : "avx2"; });

TEST (SpectralKernelChoice, FastestIsTheWidestAvailable)
{
    // Compared by address: kernels returns a reference per kind, and fastest must return the
    // widest available one of those.
    const auto& chosen = fastest();
    if (isAvailable (Kind::avx2))
        EXPECT_EQ (&chosen, &kernels (Kind::avx2));
    else if (isAvailable (Kind::sse2))
        EXPECT_EQ (&chosen, &kernels (Kind::sse2));
    else
        EXPECT_EQ (&chosen, &kernels (Kind::scalar));
}
} // namespace
