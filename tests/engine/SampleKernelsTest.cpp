/*
 * Checks that the AVX2 sample kernels match the scalar ones bit for bit, and that both match
 * simple per-sample rules. Buffers and the shape and mix tables give every run the same data. The
 * first test sends one Stretch per width and input-stage setting through each kernel set, then
 * compares the rings and outputs with sameBits. The second test runs sanitise and clamp from each
 * available set on special values, against a lambda that applies the rules one sample at a time.
 * When avx2Kernels returns null, the first test is skipped and the second checks only the scalar
 * set.
 */
#include "engine/SampleKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <vector>

// The sample loops compiled for the build's target and for AVX2 must agree bit for bit (no fused
// multiply-add, selections per lane exactly where the reference path branches), over shapes on
// both sides of every branch, mixes from dry to wet, narrowing and the input stage.
namespace
{
// Holds the ten channel buffers one Stretch call points at. The six signal buffers come from a
// generator seeded with the fixed value 5, so every Buffers built with the same count holds the
// same samples, and the two kernel sets start from identical data.
struct Buffers
{
    explicit Buffers (int count)
    {
        std::mt19937 generator (5);
        std::uniform_real_distribution<float> signal (-1.5f, 1.5f);
        for (auto* buffer : {&inLeft, &inRight, &wetLeft, &wetRight, &dryLeft, &dryRight})
        {
            buffer->resize ((size_t) count);
            for (auto& value : *buffer)
                value = signal (generator);
        }
        // The ring and output buffers start at zero, so whatever they hold after process comes
        // from the kernel under test.
        ringLeft.assign ((size_t) count, 0.0f);
        ringRight.assign ((size_t) count, 0.0f);
        outLeft.assign ((size_t) count, 0.0f);
        outRight.assign ((size_t) count, 0.0f);
    }

    std::vector<float> inLeft, inRight, ringLeft, ringRight, wetLeft, wetRight, dryLeft, dryRight, outLeft,
        outRight;
};

// Uses memcmp rather than element ==, because 0.0f == -0.0f and NaN never equals itself. Only a
// bitwise check catches a sign-of-zero or NaN difference. Checking the sizes first keeps memcmp
// from reading past the shorter vector.
bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

TEST (SampleKernels, TargetAndAvx2LoopsAgreeBitForBit)
{
    const auto* avx2 = SampleKernels::avx2Kernels();
    if (avx2 == nullptr)
        GTEST_SKIP() << "no AVX2 on this CPU or build";

    // Every shape and mix value appears in every lane position: 7 shapes x 5 mixes, count odd.
    const float shapes[] = {0.0f, 0.3f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f};
    const float mixes[] = {0.0f, 1e-4f, 0.5f, 0.9999f, 1.0f};
    // 107 = 3 × 35 + 2. The shape index i % 7 and the mix index (i / 7) % 5 repeat every 35
    // samples, and 35 is not a multiple of 8, so each repeat shifts the pairings across lanes. 107
    // also leaves 3 samples past the last full 8-float block.
    const int count = 7 * 5 * 3 + 2;
    std::vector<float> shape ((size_t) count), wet ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        shape[(size_t) i] = shapes[i % 7];
        // For example, i = 40 pairs shapes[5] = 1.5 with mixes[(40 / 7) % 5] = mixes[0] = 0.
        wet[(size_t) i] = mixes[(i / 7) % 5];
    }

    // Widths below, at and above 1 put the narrowing flag (width < 1) on both sides.
    for (const float width : {0.0f, 0.4f, 1.0f, 1.7f, 2.0f})
    {
        for (const bool inputStage : {false, true})
        {
            // Builds fresh Buffers on every call, so the scalar run cannot leave state in the AVX2
            // run's input.
            const auto run = [&] (const SampleKernels::Kernels& kernels)
            {
                Buffers b (count);
                // The last five values come only from width, using the formulas the engine tests
                // expect, with a gain of 0.8. For width 0.4 they are -0.6, (1.45 - 0.12) × 0.8 =
                // 1.064, true, 0.7 and 0.3.
                const SampleKernels::Stretch stretch{b.inLeft.data(),
                                                     b.inRight.data(),
                                                     b.ringLeft.data(),
                                                     b.ringRight.data(),
                                                     b.wetLeft.data(),
                                                     b.wetRight.data(),
                                                     b.dryLeft.data(),
                                                     b.dryRight.data(),
                                                     b.outLeft.data(),
                                                     b.outRight.data(),
                                                     shape.data(),
                                                     wet.data(),
                                                     count,
                                                     inputStage,
                                                     width - 1.0f,
                                                     (1.45f - 0.3f * width) * 0.8f,
                                                     width < 1.0f,
                                                     0.5f + 0.5f * width,
                                                     0.5f - 0.5f * width};
                kernels.process (stretch);
                return b;
            };

            // The scalar set is the reference the AVX2 result must reproduce.
            const auto expected = run (SampleKernels::scalarKernels());
            const auto actual = run (*avx2);
            SCOPED_TRACE (testing::Message() << "width " << width << ", input stage " << inputStage);
            EXPECT_TRUE (sameBits (actual.ringLeft, expected.ringLeft));
            EXPECT_TRUE (sameBits (actual.ringRight, expected.ringRight));
            EXPECT_TRUE (sameBits (actual.outLeft, expected.outLeft));
            EXPECT_TRUE (sameBits (actual.outRight, expected.outRight));
        }
    }
}
} // namespace

namespace
{
// The block's edges: non-finite input becomes 0, the output is clamped with NaN as 0, and the
// peaks are the running maxima of the clamped magnitudes. Both loop sets, against a plain
// sample-by-sample reference, on values around every edge and block lengths around the lanes.
TEST (SampleKernels, BlockEdgesMatchTheSampleBySampleRules)
{
    // Values on each edge of the rules: NaN, both infinities, negative zero, a subnormal, exactly
    // ±1, the next float above 1, values beyond full scale and a value near the float maximum.
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              -0.0f,
                              1e-40f,
                              -1.0f,
                              1.0f,
                              1.0000001f,
                              -1.5f,
                              0.25f,
                              -0.75f,
                              3e38f};
    // Takes the samples by value, so the caller's vector is left alone. Sanitise mode only
    // replaces non-finite values with 0 and leaves the peak at 0. Clamp mode maps NaN to 0, clamps
    // to [-1, 1] and tracks the largest magnitude, so an infinity gives a peak of 1. Because
    // std::max and std::min return their first argument on ties, -0.0f stays -0.0f. The 1e-40f
    // subnormal also passes through unchanged, so a kernel that flushed it to zero would fail
    // sameBits.
    const auto reference = [] (std::vector<float> samples, bool sanitise)
    {
        float peak = 0.0f;
        for (auto& x : samples)
        {
            if (sanitise)
                x = std::isfinite (x) ? x : 0.0f;
            else
            {
                x = std::isnan (x) ? 0.0f : std::min (std::max (x, -1.0f), 1.0f);
                peak = std::max (peak, std::abs (x));
            }
        }
        return std::make_pair (samples, peak);
    };

    // The scalar set is always tested; the AVX2 set is added only when it is available.
    std::vector<const SampleKernels::Kernels*> kernelSets{&SampleKernels::scalarKernels()};
    if (SampleKernels::avx2Kernels() != nullptr)
        kernelSets.push_back (SampleKernels::avx2Kernels());

    // Lengths below, at and just above one and several 8-float blocks, including ones with short
    // tails.
    for (const int count : {1, 7, 8, 9, 31, 64, 67})
    {
        std::vector<float> left ((size_t) count), right ((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            left[(size_t) i] = specials[(size_t) i % std::size (specials)];
            // Right reads index (5i + 3) mod 12, so it holds a different special value than left
            // at each position. For example, i = 0 gives -0.0f on the right and NaN on the left.
            // Because 5 is coprime with 12, right still cycles through all twelve values.
            right[(size_t) i] = specials[(size_t) (i * 5 + 3) % std::size (specials)];
        }

        for (const auto* kernels : kernelSets)
        {
            for (const bool mono : {false, true})
            {
                // Fresh copies on each pass, because sanitise and clamp rewrite the buffers in
                // place.
                auto l = left, r = right;
                kernels->sanitise (l.data(), r.data(), count, mono);
                const auto expectedLeft = reference (left, true).first;
                EXPECT_TRUE (sameBits (l, expectedLeft)) << count;
                // In mono mode the right channel must come out equal to the sanitised left,
                // whatever it held before.
                EXPECT_TRUE (sameBits (r, mono ? expectedLeft : reference (right, true).first)) << count;
            }

            auto l = left, r = right;
            const auto peaks = kernels->clamp (l.data(), r.data(), count);
            const auto [clampedLeft, peakLeft] = reference (left, false);
            const auto [clampedRight, peakRight] = reference (right, false);
            EXPECT_TRUE (sameBits (l, clampedLeft)) << count;
            EXPECT_TRUE (sameBits (r, clampedRight)) << count;
            // Exact float equality: the peak must be the same value the sequential maximum gives.
            EXPECT_EQ (peaks.left, peakLeft) << count;
            EXPECT_EQ (peaks.right, peakRight) << count;
        }
    }
}
} // namespace
