/*
 * Tests the Hartley transform against a double-precision evaluation of its definition, across
 * power-of-two sizes and the scalar, SSE2 and AVX2 kernels. The checks cover table counts, the
 * natural-order transform, and the forward layout that stores bin N−k at N/2+k. They also check
 * that forward-then-inverse, like transform applied twice, scales the frame by N, and that the
 * value just past the frame stays untouched. Simple signals must give their known spectra, and
 * each vector kernel must match the scalar loops bit for bit. Kernels the CPU or build lacks are
 * skipped.
 */
#include "engine/HartleyTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Kernel = HartleyTransform::Kernel;

constexpr double twoPi = 6.283185307179586;

// A fixed seed gives the same frame on every run, with values uniform in [−1, 1).
std::vector<float> randomFrame (int n, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> frame ((size_t) n);
    for (auto& value : frame)
        value = distribution (generator);
    return frame;
}

// H[k] = sum x[n] cas(2 pi n k / N), straight from the definition, in double.
std::vector<double> directHartley (const std::vector<float>& x)
{
    // The reference is an O(N²) sum with cas(θ) = cos θ + sin θ precomputed at the N angles 2πm/N.
    const size_t n = x.size();
    std::vector<double> cas (n);
    for (size_t m = 0; m < n; ++m)
        cas[m] = std::cos (twoPi * (double) m / (double) n) + std::sin (twoPi * (double) m / (double) n);

    std::vector<double> h (n, 0.0);
    for (size_t k = 0; k < n; ++k)
    {
        size_t angle = 0;
        for (size_t i = 0; i < n; ++i)
        {
            h[k] += (double) x[i] * cas[angle];
            // Steps the angle index by k modulo n; the mask works only for power-of-two n. Example
            // with n = 8 and k = 3: the indices run 0, 3, 6, 1, 4, 7, 2, 5.
            angle = (angle + k) & (n - 1);
        }
    }
    return h;
}

// Compares the first count elements in double, so float and double vectors can be mixed.
template <typename A, typename B> double maxDifference (const A& a, const B& b, size_t count)
{
    double difference = 0.0;
    for (size_t i = 0; i < count; ++i)
        difference = std::max (difference, std::abs ((double) a[i] - (double) b[i]));
    return difference;
}

template <typename A> double peakOf (const A& values, size_t count)
{
    double peak = 0.0;
    for (size_t i = 0; i < count; ++i)
        peak = std::max (peak, std::abs ((double) values[i]));
    return peak;
}

const char* nameOf (Kernel kernel)
{
    switch (kernel)
    {
        case Kernel::fastest:
            return "fastest";
        case Kernel::scalar:
            return "scalar";
        case Kernel::sse2:
            return "sse2";
        case Kernel::avx2:
            return "avx2";
    }
    // Reached only for a value outside the four enumerators; the name is used in messages and in
    // test names.
    return "unknown";
}

//==================================================================================================
TEST (HartleyTransformTables, CountsOfSwapPairsAndTwiddles)
{
    struct Case
    {
        int size, swapPairs, twiddles;
    };

    // Small sizes by hand: N = 4 swaps 1 <-> 2 only and has no radix-4 stage; N = 16 has one
    // stage of L = 4 with the single twiddle j = 1.
    for (const auto c : {Case{4, 1, 0}, Case{8, 2, 0}, Case{16, 6, 1}, Case{2048, 992, 336},
                         Case{4096, 2016, 677}, Case{8192, 4032, 1359}})
    {
        // Both kernels must report the same counts, so the tables do not depend on the kernel
        // chosen.
        for (const auto kernel : {Kernel::scalar, Kernel::fastest})
        {
            const HartleyTransform transform (c.size, kernel);
            EXPECT_EQ (transform.getSize(), c.size);
            EXPECT_EQ (transform.getNumSwapPairs(), c.swapPairs) << "N = " << c.size;
            EXPECT_EQ (transform.getNumTwiddleEntriesUsed(), c.twiddles) << "N = " << c.size;
        }
    }
}

//==================================================================================================
struct SizeAndKernel
{
    int size;
    Kernel kernel;
};

void PrintTo (const SizeAndKernel& c, std::ostream* stream)
{
    *stream << "N = " << c.size << ", " << nameOf (c.kernel);
}

class HartleyTransformProperties : public testing::TestWithParam<SizeAndKernel>
{
protected:
    void SetUp() override
    {
        // Skipping rather than failing keeps the suite passing on CPUs or builds without SSE2 or
        // AVX2.
        if (!HartleyTransform::isAvailable (GetParam().kernel))
            GTEST_SKIP() << nameOf (GetParam().kernel) << " is not available on this CPU or build";
    }

    int n() const { return GetParam().size; }
    HartleyTransform makeTransform() const { return HartleyTransform (GetParam().size, GetParam().kernel); }
};

TEST_P (HartleyTransformProperties, TransformMatchesTheDefinition)
{
    const auto transform = makeTransform();
    const auto x = randomFrame (n(), 11);
    const auto expected = directHartley (x);

    auto actual = x;
    transform.transform (actual.data());

    // The tolerance is relative to the exact spectrum's peak, 2e-6 times that peak.
    EXPECT_LE (maxDifference (actual, expected, x.size()), 2.0e-6 * peakOf (expected, x.size()));
}

TEST_P (HartleyTransformProperties, ForwardLayoutHoldsBinPairsAtKAndHalfPlusK)
{
    const auto transform = makeTransform();
    const auto x = randomFrame (n(), 12);
    const auto h = directHartley (x);

    // Builds the forward layout from the natural spectrum. Example with N = 8: h0, h1, h2, h3, h4,
    // h7, h6, h5.
    std::vector<double> expected ((size_t) n());
    expected[0] = h[0];
    expected[(size_t) n() / 2] = h[(size_t) n() / 2];
    for (int k = 1; k < n() / 2; ++k)
    {
        expected[(size_t) k] = h[(size_t) k];
        expected[(size_t) (n() / 2 + k)] = h[(size_t) (n() - k)];
    }

    auto actual = x;
    transform.forward (actual.data());

    EXPECT_LE (maxDifference (actual, expected, x.size()), 2.0e-6 * peakOf (expected, x.size()));
}

TEST_P (HartleyTransformProperties, InverseOfForwardAndTransformTwiceGiveNTimesTheFrame)
{
    const auto transform = makeTransform();
    const auto x = randomFrame (n(), 13);
    // The Hartley transform is its own inverse up to a factor of N, so both round trips should
    // give N times the frame; the tolerance grows with N.
    std::vector<double> scaled (x.size());
    for (size_t i = 0; i < x.size(); ++i)
        scaled[i] = (double) n() * x[i];

    auto roundTrip = x;
    transform.forward (roundTrip.data());
    transform.inverse (roundTrip.data());
    EXPECT_LE (maxDifference (roundTrip, scaled, x.size()), 1.0e-5 * n());

    auto twice = x;
    transform.transform (twice.data());
    transform.transform (twice.data());
    EXPECT_LE (maxDifference (twice, scaled, x.size()), 1.0e-5 * n());
}

TEST_P (HartleyTransformProperties, ValueAfterTheFrameIsNeverTouched)
{
    const auto transform = makeTransform();
    auto buffer = randomFrame (n() + 1, 14);
    // A sentinel one past the frame catches any kernel that writes beyond N values.
    const float sentinel = 12345.0f;
    buffer.back() = sentinel;

    transform.forward (buffer.data());
    EXPECT_EQ (buffer.back(), sentinel);
    transform.inverse (buffer.data());
    EXPECT_EQ (buffer.back(), sentinel);
    transform.transform (buffer.data());
    EXPECT_EQ (buffer.back(), sentinel);
}

std::vector<SizeAndKernel> propertyCases()
{
    // Below 256 every kernel falls back to the scalar loops.
    std::vector<SizeAndKernel> cases;
    // Only the scalar kernel is tested at these sizes.
    for (const int size : {4, 8, 16, 32, 64, 128})
        cases.push_back ({size, Kernel::scalar});
    // Each kernel is tested at every size from 256 to 8192, so the vector layouts are checked from
    // their smallest supported size.
    for (const int size : {256, 512, 1024, 2048, 4096, 8192})
        for (const auto kernel : {Kernel::scalar, Kernel::sse2, Kernel::avx2})
            cases.push_back ({size, kernel});
    return cases;
}

// Names each instance by size and kernel, for example 2048_avx2.
INSTANTIATE_TEST_SUITE_P (HartleySizes, HartleyTransformProperties, testing::ValuesIn (propertyCases()),
                          [] (const testing::TestParamInfo<SizeAndKernel>& param)
                          { return std::to_string (param.param.size) + "_" + nameOf (param.param.kernel); });

//==================================================================================================
// Frames with a known spectrum, after forward, on the engine's sizes and the smallest ones.
TEST (HartleyTransformSignals, KnownFramesGiveTheirSpectrum)
{
    struct Signal
    {
        const char* name;
        double (*sample) (int index, int size, int bin);
        // The expected value at index k of the forward layout.
        double (*spectrum) (int k, int size, int bin);
    };

    // A cosine at bin b has H[b] = H[N−b] = N/2. A sine has H[b] = N/2 and H[N−b] = −N/2. The
    // forward layout puts bin N−b at index N/2+b.
    const Signal signals[] = {
        {"impulse", [] (int i, int, int) { return i == 0 ? 1.0 : 0.0; }, [] (int, int, int) { return 1.0; }},
        {"constant 0.75", [] (int, int, int) { return 0.75; },
         [] (int k, int size, int) { return k == 0 ? 0.75 * size : 0.0; }},
        {"alternating", [] (int i, int, int) { return (i & 1) == 0 ? 1.0 : -1.0; },
         [] (int k, int size, int) { return k == size / 2 ? (double) size : 0.0; }},
        {"cosine", [] (int i, int size, int bin) { return std::cos (twoPi * bin * i / size); },
         [] (int k, int size, int bin) { return k == bin || k == size / 2 + bin ? size / 2.0 : 0.0; }},
        {"sine", [] (int i, int size, int bin) { return std::sin (twoPi * bin * i / size); },
         [] (int k, int size, int bin)
         { return k == bin ? size / 2.0 : (k == size / 2 + bin ? -size / 2.0 : 0.0); }},
    };

    for (const int size : {4, 8, 2048, 4096, 8192})
    {
        // Keeps the bin below N/2: N = 4 gives 1, N = 8 gives 3, and larger sizes give 37.
        const int bin = std::min (size / 2 - 1, 37);
        for (const auto kernel : {Kernel::scalar, Kernel::fastest})
        {
            const HartleyTransform transform (size, kernel);
            for (const auto& signal : signals)
            {
                std::vector<float> x ((size_t) size);
                for (int i = 0; i < size; ++i)
                    x[(size_t) i] = (float) signal.sample (i, size, bin);
                transform.forward (x.data());

                double error = 0.0;
                for (int k = 0; k < size; ++k)
                    error = std::max (error, std::abs (x[(size_t) k] - signal.spectrum (k, size, bin)));
                // The absolute tolerance scales with N, as the spectrum values do.
                EXPECT_LE (error, 2.0e-6 * size)
                    << signal.name << ", N = " << size << ", kernel " << nameOf (transform.getKernel());
            }
        }
    }
}

// N = 4 needs no pair exchange; N = 8 exchanges x[5] and x[7] only.
TEST (HartleyTransformSignals, PairReorderingOfTheSmallestSizes)
{
    for (const int size : {4, 8})
    {
        const HartleyTransform transform (size);
        const auto x = randomFrame (size, 21);

        // For N = 8, swapping entries 5 and 7 of the natural order gives h0, h1, h2, h3, h4, h7,
        // h6, h5, the forward layout; for N = 4 the two orders coincide.
        auto natural = x;
        transform.transform (natural.data());
        if (size == 8)
            std::swap (natural[5], natural[7]);

        auto reordered = x;
        transform.forward (reordered.data());
        EXPECT_EQ (reordered, natural) << "N = " << size;

        // Inverse of forward recovers N times the frame.
        transform.inverse (reordered.data());
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR (reordered[i], (float) size * x[i], 1.0e-5f * (float) size);
    }
}

//==================================================================================================
// The vector kernels reorder the work (and fold the pair reordering into it) but keep each
// butterfly's arithmetic: every entry point gives the scalar loops' result bit for bit.
TEST (HartleyTransformKernels, VectorKernelsMatchTheScalarLoopsBitForBit)
{
    using Step = void (HartleyTransform::*) (float*) const noexcept;
    // The steps run in this order on the same buffer, so each one's input is the previous step's
    // output.
    const std::pair<const char*, Step> steps[] = {{"forward", &HartleyTransform::forward},
                                                  {"inverse", &HartleyTransform::inverse},
                                                  {"transform", &HartleyTransform::transform}};

    for (const auto kernel : {Kernel::sse2, Kernel::avx2})
    {
        if (!HartleyTransform::isAvailable (kernel))
            continue;

        // Runs eight sizes, from 256 to 32768, doubling each time.
        for (int size = 256; size <= 32768; size *= 2)
        {
            const HartleyTransform vector (size, kernel);
            const HartleyTransform scalar (size, Kernel::scalar);
            // Without this check, a fallback to scalar would make the comparison pass trivially.
            ASSERT_EQ (vector.getKernel(), kernel) << "N = " << size;

            // Each step runs on the previous step's output, so inverse sees a real spectrum.
            auto expected = randomFrame (size, (unsigned) size);
            auto actual = expected;
            for (const auto& [name, step] : steps)
            {
                (scalar.*step) (expected.data());
                (vector.*step) (actual.data());
                // memcmp compares bit patterns, so +0 and −0 count as different; this makes the
                // check stricter than float equality.
                EXPECT_TRUE (std::equal (actual.begin(), actual.end(), expected.begin(),
                                         [] (float a, float b)
                                         { return std::memcmp (&a, &b, sizeof a) == 0; }))
                    << nameOf (kernel) << ", N = " << size << ", " << name << ", largest difference "
                    << maxDifference (actual, expected, actual.size());
            }
        }
    }
}

TEST (HartleyTransformKernels, EngineSizesRunAVectorKernelWhereTheCpuHasOne)
{
    // At engine sizes, the default kernel is a vector one exactly when the CPU offers SSE2 or
    // AVX2.
    const bool anyVector =
        HartleyTransform::isAvailable (Kernel::sse2) || HartleyTransform::isAvailable (Kernel::avx2);
    for (const int size : {2048, 4096, 8192})
        EXPECT_EQ (HartleyTransform (size).getKernel() != Kernel::scalar, anyVector) << "N = " << size;

    // Too small for the vector layout: the scalar loops run.
    EXPECT_EQ (HartleyTransform (128, Kernel::avx2).getKernel(), Kernel::scalar);
    EXPECT_EQ (HartleyTransform (128, Kernel::sse2).getKernel(), Kernel::scalar);
}
} // namespace
