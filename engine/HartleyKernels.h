#pragma once

#include "engine/HartleyTransform.h"

// The vector kernels of HartleyTransform. They run the very butterflies of the scalar loops, with
// the same operations in the same order, so their results match it; only the memory order of the
// work differs:
//  - "early" stages, those with more than two vector widths of groups, run before the bit
//    reversal. There a sample's position is the bit reversal of its final index, the groups of a
//    stage lie side by side, and one vector holds the same butterfly of adjacent groups.
//  - the bit reversal moves whole square tiles (load, transpose, store).
//  - "late" stages, with fewer groups than lanes, run in natural order and put adjacent twiddle
//    indices j into the lanes; their twiddles are stored again lane by lane for contiguous loads.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define AMPLIORA_HARTLEY_SSE2_KERNEL 1
#else
#define AMPLIORA_HARTLEY_SSE2_KERNEL 0
#endif

// The AVX2 kernel needs per-function target attributes and the compiler's CPU detection.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER) &&                                       \
    (defined(__x86_64__) || defined(__i386__))
#define AMPLIORA_HARTLEY_AVX2_KERNEL 1
#else
#define AMPLIORA_HARTLEY_AVX2_KERNEL 0
#endif

namespace HartleyKernels
{
constexpr int maxStages = 8;
constexpr int minVectorSize = 256;

struct Stage
{
    int subLength = 0;                                        // L: four sub-transforms of L make one of 4L
    const HartleyTransform::TwiddleEntry* twiddles = nullptr; // the entry of j = 1
    const int* rowOffsets = nullptr;     // early stages: (j - 1, row of j, row of L - j), by row
    const float* laneTwiddles = nullptr; // late stages: per block of lanes c1, s1, c2, s2, c3, s3
};

// Where the pair reordering of forward() and inverse() happens, if at all: folded into the stores
// of the last stage after the transform, or a vector pass before it.
enum class PairOrder
{
    none,  // transform() alone
    after, // forward(): transform, then reordering
    before // inverse(): reordering, then transform
};

struct Plan
{
    using Run = void (*) (const Plan&, float*, PairOrder) noexcept;

    Run run = nullptr;
    HartleyTransform::Kernel kernel = HartleyTransform::Kernel::scalar;
    int width = 0;
    int size = 0;
    int log2Size = 0;
    int firstGroupSize = 0;
    float sqrt2 = 0.0f;
    int numStages = 0;
    int numEarlyStages = 0;
    Stage stages[maxStages];
    const int* tileSwaps = nullptr; // pairs of tile offsets exchanged by the bit reversal
    int numTileSwaps = 0;
    const int* tilesInPlace = nullptr; // offsets of the tiles the bit reversal maps onto themselves
    int numTilesInPlace = 0;
    juce::HeapBlock<float> laneTwiddleStorage;
    juce::HeapBlock<int> indexStorage;
};

// Lanes of the kernel, or 0 when this build or this CPU cannot run it.
int widthOf (HartleyTransform::Kernel kernel) noexcept;

// The plan of a vector kernel for n >= minVectorSize; twiddles is the transform's table.
std::unique_ptr<const Plan> makePlan (HartleyTransform::Kernel kernel, int n,
                                      const HartleyTransform::TwiddleEntry* twiddles, float sqrt2);

void transformSse2 (const Plan& plan, float* x, PairOrder order) noexcept;
void transformAvx2 (const Plan& plan, float* x, PairOrder order) noexcept;
} // namespace HartleyKernels
