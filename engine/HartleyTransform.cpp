/*
 * Runs an in-place Hartley transform of power-of-two length: a bit-reversal permutation, a first
 * stage on groups of 4 or 8, then radix-4 stages using a precomputed twiddle table. The
 * constructor builds the twiddle and swap tables once. From 256 points on a CPU with a vector
 * kernel, it also builds a plan to which every call is then handed. forward and inverse wrap the
 * transform with a pair reordering, after and before it respectively, and the vector kernels do
 * that reordering themselves.
 */
#include "engine/HartleyTransform.h"

#include "engine/HartleyKernels.h"

#include <cmath>
#include <utility>

namespace
{
using Kernel = HartleyTransform::Kernel;

// theta is j π / (2L), the angle 2π j / 4L in the combined length: L = 8 and j = 2 give π / 8. The
// cos and sin of θ, 2θ and 3θ feed the three rotated quarters.
HartleyTransform::TwiddleEntry makeTwiddle (int j, int subLength) noexcept
{
    const float quarterPi = 0.7853982f;
    const float reciprocal = 1.0f / (float) (subLength / 2);
    const float theta = ((float) j * quarterPi) * reciprocal;
    const float twice = theta + theta;
    const float thrice = theta * 3.0f;
    return {std::cos (theta), std::sin (theta),  std::cos (twice),
            std::sin (twice), std::cos (thrice), std::sin (thrice)};
}

// Below 256 points, or when scalar is asked, the result is scalar. fastest takes AVX2, then SSE2,
// and a named kernel that this build or CPU lacks falls back to scalar.
Kernel resolveKernel (Kernel requested, int n) noexcept
{
    if (n < HartleyKernels::minVectorSize || requested == Kernel::scalar)
        return Kernel::scalar;

    if (requested == Kernel::fastest)
    {
        for (const auto candidate : {Kernel::avx2, Kernel::sse2})
            if (HartleyKernels::widthOf (candidate) > 0)
                return candidate;
        return Kernel::scalar;
    }

    return HartleyKernels::widthOf (requested) > 0 ? requested : Kernel::scalar;
}
} // namespace

//==================================================================================================
HartleyTransform::HartleyTransform (int n)
    : HartleyTransform (n, Kernel::fastest)
{
}

HartleyTransform::HartleyTransform (int n, Kernel kernel)
{
    // Other sizes are not supported; the 16-bit swap indices limit N to 32768.
    jassert (juce::isPowerOfTwo (n) && n >= 4 && n <= 32768);

    size = n;
    halfSize = n >> 1;
    sqrt2 = 1.4142135f;

    int log2Size = 0;
    while ((1 << log2Size) < n)
        ++log2Size;
    oddLog2 = log2Size & 1;

    // Radix-4 stages combine sub-transforms of length L = G0, 4 G0, ... while L < N, after a first
    // stage on groups of G0 = 8 for odd log2 N, else 4.
    const int firstGroupSize = oddLog2 != 0 ? 8 : 4;

    // Room for two entries more per stage and two more overall than are filled.
    size_t numTwiddleSlots = 2;
    for (int subLength = firstGroupSize; subLength < n; subLength *= 4)
        numTwiddleSlots += (size_t) (subLength / 2 + 1);

    twiddleBlock = std::make_unique<juce::MemoryBlock> (numTwiddleSlots * sizeof (TwiddleEntry), false);
    twiddles = static_cast<TwiddleEntry*> (twiddleBlock->getData());

    numTwiddlesUsed = 0;
    for (int subLength = firstGroupSize; subLength < n; subLength *= 4)
        for (int j = 1; j < subLength / 2; ++j)
            twiddles[numTwiddlesUsed++] = makeTwiddle (j, subLength);

    // Four bytes per pair of two int16_t gives room for n pairs, more than j > r can yield.
    swapBlock = std::make_unique<juce::MemoryBlock> ((size_t) n * 4 + 8, false);
    swapPairs = static_cast<SwapPair*> (swapBlock->getData());

    // r follows the bit reversal of j through a counter that carries from the top bit down.
    numSwapPairs = 0;
    int reversed = 0;
    for (int j = 1; j < n; ++j)
    {
        int bit = n / 2;
        reversed ^= bit;
        while ((reversed & bit) == 0)
        {
            bit >>= 1;
            reversed ^= bit;
        }

        // For n = 8, j = 1..4 give r = 4, 2, 6, 1, and only (4, 1) is stored; the test j > r keeps
        // each pair once and skips fixed points.
        if (j > reversed)
            swapPairs[numSwapPairs++] = {(int16_t) j, (int16_t) reversed};
    }

    const Kernel chosen = resolveKernel (kernel, n);
    if (chosen != Kernel::scalar)
        vectorPlan = HartleyKernels::makePlan (chosen, n, twiddles, sqrt2);
}

HartleyTransform::~HartleyTransform()
{
    // The plan's stages point into the twiddle table, so the plan is released first.
    vectorPlan.reset();
    swapBlock.reset();
    twiddleBlock.reset();
}

bool HartleyTransform::isAvailable (Kernel kernel) noexcept
{
    // fastest and scalar always resolve, to a vector kernel or to the scalar loops.
    return kernel == Kernel::fastest || kernel == Kernel::scalar || HartleyKernels::widthOf (kernel) > 0;
}

HartleyTransform::Kernel HartleyTransform::getKernel() const noexcept
{
    // Also scalar when n is below 256, since no plan is built then.
    return vectorPlan != nullptr ? vectorPlan->kernel : Kernel::scalar;
}

//==================================================================================================
void HartleyTransform::forward (float* x) const noexcept
{
    if (vectorPlan != nullptr)
    {
        // The kernel folds the reordering into the stores of its last stage.
        vectorPlan->run (*vectorPlan, x, HartleyKernels::PairOrder::after);
        return;
    }
    transformScalar (x);
    reorderPairs (x);
}

void HartleyTransform::inverse (float* x) const noexcept
{
    if (vectorPlan != nullptr)
    {
        vectorPlan->run (*vectorPlan, x, HartleyKernels::PairOrder::before);
        return;
    }
    reorderPairs (x);
    transformScalar (x);
}

void HartleyTransform::transform (float* x) const noexcept
{
    if (vectorPlan != nullptr)
        vectorPlan->run (*vectorPlan, x, HartleyKernels::PairOrder::none);
    else
        transformScalar (x);
}

// Moves H[N - k] of 1 <= k < N/2 from index N - k to N/2 + k and back; only the upper quarter
// pairs need an exchange.
void HartleyTransform::reorderPairs (float* x) const noexcept
{
    // It is its own inverse, so forward and inverse share it; N = 16 swaps (15, 9), (14, 10), (13,
    // 11).
    for (int j = 1; j < size / 4; ++j)
        std::swap (x[size - j], x[halfSize + j]);
}

//==================================================================================================
void HartleyTransform::transformScalar (float* x) const noexcept
{
    // Bit-reversed input lets every stage below combine sub-transforms that lie side by side.
    for (int i = 0; i < numSwapPairs; ++i)
        std::swap (x[swapPairs[i].first], x[swapPairs[i].second]);

    const int firstGroupSize = oddLog2 != 0 ? 8 : 4;

    // A 4-point Hartley transform of each group.
    if (firstGroupSize == 4)
    {
        for (int b = 0; b < size; b += 4)
        {
            float* a = x + b;
            const float s01 = a[0] + a[1], d01 = a[0] - a[1];
            const float s23 = a[2] + a[3], d23 = a[2] - a[3];
            a[0] = s01 + s23;
            a[1] = d01 + d23;
            a[2] = s01 - s23;
            a[3] = d01 - d23;
        }
    }
    else
    {
        for (int b = 0; b < size; b += 8)
        {
            float* a = x + b;
            const float s01 = a[0] + a[1], d01 = a[0] - a[1];
            const float s23 = a[2] + a[3], d23 = a[2] - a[3];
            const float s45 = a[4] + a[5], d45 = a[4] - a[5];
            const float s67 = a[6] + a[7], d67 = a[6] - a[7];
            a[0] = (s01 + s23) + (s45 + s67);
            a[4] = (s01 + s23) - (s45 + s67);
            a[2] = (s01 - s23) + (s45 - s67);
            a[6] = (s01 - s23) - (s45 - s67);
            // The only multiplies of this first stage, by sqrt2, fall on the odd outputs.
            a[1] = (d01 + d23) + sqrt2 * d45;
            a[5] = (d01 + d23) - sqrt2 * d45;
            a[3] = (d01 - d23) + sqrt2 * d67;
            a[7] = (d01 - d23) - sqrt2 * d67;
        }
    }

    // Sizes 4 and 8 are complete after the first stage.
    if (firstGroupSize >= size)
        return;

    // Walks the table in the constructor's order, L/2 - 1 entries per stage.
    const TwiddleEntry* twiddle = twiddles;

    for (int subLength = firstGroupSize; subLength < size; subLength *= 4)
    {
        const int L = subLength;
        const int groupSize = 4 * L;

        // j = 0 (angle 0) needs no twiddle and j = L/2 (angle π/4) needs only sqrt2, so both run
        // apart from the table, at P and Q.
        for (int b = 0; b < size; b += groupSize)
        {
            float* P = x + b;
            const float s = P[0] + P[L], d = P[0] - P[L];
            const float ss = P[2 * L] + P[3 * L], dd = P[2 * L] - P[3 * L];
            P[0] = s + ss;
            P[L] = d + dd;
            P[2 * L] = s - ss;
            P[3 * L] = d - dd;

            float* Q = x + b + L / 2;
            const float qs = Q[0] + Q[L], qd = Q[0] - Q[L];
            const float q2 = Q[2 * L], q3 = Q[3 * L];
            Q[0] = qs + sqrt2 * q2;
            Q[2 * L] = qs - sqrt2 * q2;
            Q[L] = qd + sqrt2 * q3;
            Q[3 * L] = qd - sqrt2 * q3;
        }

        // A Hartley butterfly mixes bins j and L - j, so each pass updates both. The twiddles sit
        // in the outer loop, so each is loaded once per stage.
        for (int j = 1; j < L / 2; ++j, ++twiddle)
        {
            const float c1 = twiddle->cos1, s1 = twiddle->sin1;
            const float c2 = twiddle->cos2, s2 = twiddle->sin2;
            const float c3 = twiddle->cos3, s3 = twiddle->sin3;

            for (int b = 0; b < size; b += groupSize)
            {
                float* A = x + b + j;
                float* B = x + b + L - j;
                const float A0 = A[0], A1 = A[L], A2 = A[2 * L], A3 = A[3 * L];
                const float B0 = B[0], B1 = B[L], B2 = B[2 * L], B3 = B[3 * L];

                // After the bit reversal, the quarter at L holds the sub-transform of samples with
                // index 2 mod 4 and the one at 2L those with 1 mod 4. Hence A1 takes 2θ, A2 takes
                // θ and A3 takes 3θ.
                const float T1 = c2 * A1 + s2 * B1, U1 = s2 * A1 - c2 * B1;
                const float T2 = c1 * A2 + s1 * B2, U2 = s1 * A2 - c1 * B2;
                const float T3 = c3 * A3 + s3 * B3, U3 = s3 * A3 - c3 * B3;

                A[0] = (A0 + T1) + (T2 + T3);
                A[2 * L] = (A0 + T1) - (T2 + T3);
                A[L] = (A0 - T1) - (U2 - U3);
                A[3 * L] = (A0 - T1) + (U2 - U3);
                B[0] = (B0 + U1) + (T2 - T3);
                B[2 * L] = (B0 + U1) - (T2 - T3);
                B[L] = (B0 - U1) + (U2 + U3);
                B[3 * L] = (B0 - U1) - (U2 + U3);
            }
        }
    }
}
