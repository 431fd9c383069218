#pragma once

#include "engine/HartleyTransform.h"

// The vector kernels of HartleyTransform. They run the very butterflies of the scalar loops, with
// the same operations in the same order, so their results match it; only the memory order of the
// work differs:
//  - "early" stages, those with at least one vector width of groups, run before the bit reversal.
//    There a sample's position is the bit reversal of its final index, the groups of a stage lie
//    side by side, and one vector holds the same butterfly of adjacent groups.
//  - the bit reversal moves whole square tiles (load, transpose, store).
//  - "late" stages, with fewer groups than lanes, run in natural order and put adjacent twiddle
//    indices j into the lanes; their twiddles are stored again lane by lane for contiguous loads.
namespace HartleyKernels
{
constexpr int maxStages = 8;
constexpr int minVectorSize = 64;

struct Stage
{
    int subLength = 0;                                       // L: four sub-transforms of L make one of 4L
    const HartleyTransform::TwiddleEntry* twiddles = nullptr; // the entry of j = 1
    const float* laneTwiddles = nullptr; // late stages: per block of lanes c1, s1, c2, s2, c3, s3
};

struct Plan
{
    using Run = void (*) (const Plan&, float*) noexcept;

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
    juce::HeapBlock<float> laneTwiddleStorage;
};

// Lanes of the kernel, or 0 when this build or this CPU cannot run it.
int widthOf (HartleyTransform::Kernel kernel) noexcept;

void transformSse2 (const Plan& plan, float* x) noexcept;
void transformAvx2 (const Plan& plan, float* x) noexcept;
} // namespace HartleyKernels
