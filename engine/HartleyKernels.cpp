/*
 * Builds the plan that a vector Hartley kernel follows. Radix-4 stages with many groups become
 * early stages, which run before the bit reversal and are addressed through row offsets. The rest
 * are late stages, which run after it with their twiddles recopied lane by lane. The bit reversal
 * is listed as tiles exchanged in pairs or transposed in place, and row offsets and tile lists
 * share one index block.
 */
#include "engine/HartleyKernels.h"

#include <algorithm>
#include <vector>

namespace HartleyKernels
{
namespace
{
// Reverses the low numBits bits: value 1 with 3 bits gives 4.
int reverseBits (int value, int numBits) noexcept
{
    int reversed = 0;
    for (int bit = 0; bit < numBits; ++bit)
        reversed |= ((value >> bit) & 1) << (numBits - 1 - bit);
    return reversed;
}

// The smallest b with 2^b >= n: exact for powers of two, and 0 for n <= 1, so a width of 0 gives 0
// bits.
int log2Of (int n) noexcept
{
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}
} // namespace

int widthOf (HartleyTransform::Kernel kernel) noexcept
{
    switch (kernel)
    {
        case HartleyTransform::Kernel::sse2:
#if AMPLIORA_HARTLEY_SSE2_KERNEL
            return 4;
#else
            return 0;
#endif
        case HartleyTransform::Kernel::avx2:
#if AMPLIORA_HARTLEY_AVX2_KERNEL
            __builtin_cpu_init();
            return __builtin_cpu_supports ("avx2") ? 8 : 0;
#else
            return 0;
#endif
        case HartleyTransform::Kernel::fastest:
        case HartleyTransform::Kernel::scalar:
            break;
    }
    return 0;
}

std::unique_ptr<const Plan> makePlan (HartleyTransform::Kernel kernel, int n,
                                      const HartleyTransform::TwiddleEntry* twiddles, float sqrt2)
{
    auto plan = std::make_unique<Plan>();
    plan->kernel = kernel;
    plan->run = kernel == HartleyTransform::Kernel::avx2 ? transformAvx2 : transformSse2;
    plan->width = widthOf (kernel);
    plan->size = n;
    plan->log2Size = log2Of (n);
    // n = 512 (log2 9) starts with groups of 8 and stages L = 8, 32, 128; n = 256 starts with 4
    // and stages L = 4, 16, 64, as in the scalar loops.
    plan->firstGroupSize = (plan->log2Size & 1) != 0 ? 8 : 4;
    plan->sqrt2 = sqrt2;

    const int width = plan->width;
    const int widthBits = log2Of (width);

    // Stages, where their twiddles start, and which of them run before the bit reversal: those
    // with many groups. A stage of one or two vectors of groups runs faster late, where it needs
    // at least one full block of lanes below j = L/2.
    size_t numLaneTwiddles = 0;
    size_t numRowOffsets = 0;
    const HartleyTransform::TwiddleEntry* stageTwiddles = twiddles;
    for (int subLength = plan->firstGroupSize; subLength < n; subLength *= 4)
    {
        auto& stage = plan->stages[plan->numStages++];
        stage.subLength = subLength;
        stage.twiddles = stageTwiddles;
        stageTwiddles += subLength / 2 - 1;

        const int numGroups = n / (4 * subLength);
        const bool lateFits = subLength / 2 >= width;
        // Groups shrink and lateFits only turns true as L grows, so early stages form a prefix.
        // For n = 1024 and width 4, L = 4 and 16 (64 and 16 groups) run early, and L = 64 and 256
        // (4 and 1 group) run late.
        if (numGroups > 2 * width || (numGroups >= width && !lateFits))
        {
            plan->numEarlyStages = plan->numStages;
            numRowOffsets += (size_t) (3 * (subLength / 2 - 1));
        }
        else
        {
            numLaneTwiddles += (size_t) (subLength / 2 * 6);
        }
    }

    // Tiles are width x width: an index has widthBits high, middleBits middle and widthBits low
    // bits. Reversal exchanges the outer fields and reverses the middle one, which names the
    // partner tile.
    const int middleBits = plan->log2Size - 2 * widthBits;
    const int numTiles = 1 << middleBits;
    std::vector<int> tileSwaps, tilesInPlace;
    for (int tile = 0; tile < numTiles; ++tile)
    {
        const int reversed = reverseBits (tile, middleBits);
        // Each exchanged pair is listed once, lower tile first; a tile equal to its own reversal
        // only needs transposing.
        if (tile < reversed)
        {
            tileSwaps.push_back (tile * width);
            tileSwaps.push_back (reversed * width);
        }
        else if (tile == reversed)
        {
            tilesInPlace.push_back (tile * width);
        }
    }

    plan->indexStorage.malloc (numRowOffsets + tileSwaps.size() + tilesInPlace.size() + 1);
    int* indices = plan->indexStorage.get();

    for (int s = 0; s < plan->numEarlyStages; ++s)
    {
        auto& stage = plan->stages[s];
        const int subLength = stage.subLength;
        const int bits = log2Of (subLength);
        const int rowStride = n / subLength;
        stage.rowOffsets = indices;
        for (int row = 0; row < subLength; ++row)
        {
            // Rows come in storage order; only rows whose natural index j lies in 1..L/2 - 1 are
            // kept, with the twiddle index and the row of L - j. For L = 16 and n = 1024, row 8
            // has j = 1 and gives (0, 512, 960).
            const int j = reverseBits (row, bits);
            if (j >= 1 && j < subLength / 2)
            {
                *indices++ = j - 1;
                *indices++ = row * rowStride;
                *indices++ = reverseBits (subLength - j, bits) * rowStride;
            }
        }
    }

    plan->tileSwaps = indices;
    plan->numTileSwaps = (int) tileSwaps.size() / 2;
    indices = std::copy (tileSwaps.begin(), tileSwaps.end(), indices);
    plan->tilesInPlace = indices;
    plan->numTilesInPlace = (int) tilesInPlace.size();
    std::copy (tilesInPlace.begin(), tilesInPlace.end(), indices);

    plan->laneTwiddleStorage.malloc (numLaneTwiddles + 1);
    float* laneTwiddles = plan->laneTwiddleStorage.get();
    for (int s = plan->numEarlyStages; s < plan->numStages; ++s)
    {
        auto& stage = plan->stages[s];
        stage.laneTwiddles = laneTwiddles;
        jassert (stage.subLength / 2 >= width);

        // Blocks of lanes for j = 1 .. L/2; j = L/2 has no twiddle (that lane is replaced).
        const int numBlocks = stage.subLength / 2 / width;
        // For L = 64 and width 4 there are 8 blocks, for j = 1..32; the lane of j = 32 gets the
        // zero entry.
        for (int block = 0; block < numBlocks; ++block)
        {
            for (int lane = 0; lane < width; ++lane)
            {
                const int j = 1 + block * width + lane;
                const HartleyTransform::TwiddleEntry none{};
                const auto& e = j < stage.subLength / 2 ? stage.twiddles[j - 1] : none;
                const float values[6] = {e.cos1, e.sin1, e.cos2, e.sin2, e.cos3, e.sin3};
                // Within a block the six coefficients follow one another as rows of width lanes,
                // so each is one contiguous load.
                for (int v = 0; v < 6; ++v)
                    laneTwiddles[v * width + lane] = values[v];
            }
            laneTwiddles += 6 * width;
        }
    }

    return plan;
}
} // namespace HartleyKernels
