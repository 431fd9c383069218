#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace HartleyKernels
{
struct Plan;
}

// In-place, unnormalised fast discrete Hartley transform of N real floats (N a power of two,
// 4 to 32768). forward() leaves bin k's two values at k and k + N/2 (DC and Nyquist share
// bin 0); inverse() takes that layout back and returns N times the original frame.
class HartleyTransform
{
public:
    struct TwiddleEntry
    {
        float cos1, sin1, cos2, sin2, cos3, sin3;
    };

    struct SwapPair
    {
        int16_t first, second;
    };

    // Which implementation of transform() an object uses. All of them perform the same arithmetic
    // per butterfly; the vector kernels only change the memory order of the work.
    enum class Kernel
    {
        fastest, // the widest vector kernel this CPU runs
        scalar,  // the plain reference loops
        sse2,
        avx2
    };

    explicit HartleyTransform (int n);

    // Falls back to the scalar kernel when the requested one is not available (see isAvailable)
    // or when n is too small for the vector kernels.
    HartleyTransform (int n, Kernel kernel);

    ~HartleyTransform();

    static bool isAvailable (Kernel kernel) noexcept;

    void forward (float* x) const noexcept;
    void inverse (float* x) const noexcept;

    // Natural order in, natural order out: x[k] = H[k].
    void transform (float* x) const noexcept;

    int getSize() const noexcept { return size; }
    int getNumSwapPairs() const noexcept { return numSwapPairs; }
    int getNumTwiddleEntriesUsed() const noexcept { return numTwiddlesUsed; }
    Kernel getKernel() const noexcept;

private:
    void reorderPairs (float* x) const noexcept;
    void transformScalar (float* x) const noexcept;

    TwiddleEntry* twiddles = nullptr;
    SwapPair* swapPairs = nullptr;
    std::unique_ptr<juce::MemoryBlock> twiddleBlock;
    std::unique_ptr<juce::MemoryBlock> swapBlock;
    int numSwapPairs = 0;
    int size = 0;
    int halfSize = 0;
    int oddLog2 = 0;
    float sqrt2 = 1.4142135f;
    int numTwiddlesUsed = 0;
    std::unique_ptr<const HartleyKernels::Plan> vectorPlan; // null: the scalar kernel runs

    JUCE_DECLARE_NON_COPYABLE (HartleyTransform)
};
