#pragma once

// The vector kernel, written once for any register type. Included only by the kernel sources,
// each after defining its register type (see HartleyKernels.h for the layout of the work).
//
// A register type V provides: Reg, width (a power of two, 4 or 8), load, store (unaligned),
// broadcast, add, sub, mul, reverse (lane order), withLastLaneOf (the last lane of another) and
// loadTransposed (width rows of width floats into registers that each hold one column).

#include "engine/HartleyKernels.h"

#include <algorithm>

namespace HartleyKernels
{
namespace
{
struct ScalarOps
{
    using Reg = float;
    static float add (float a, float b) noexcept { return a + b; }
    static float sub (float a, float b) noexcept { return a - b; }
    static float mul (float a, float b) noexcept { return a * b; }
};

template <typename Ops> struct Twiddle
{
    typename Ops::Reg c1, s1, c2, s2, c3, s3;
};

// The general radix-4 butterfly on A_r = a[r] and B_r = b[r] with the twiddles of its j.
template <typename Ops>
inline void generalButterfly (typename Ops::Reg (&a)[4], typename Ops::Reg (&b)[4],
                              const Twiddle<Ops>& w) noexcept
{
    using Reg = typename Ops::Reg;
    const Reg t1 = Ops::add (Ops::mul (w.c2, a[1]), Ops::mul (w.s2, b[1]));
    const Reg u1 = Ops::sub (Ops::mul (w.s2, a[1]), Ops::mul (w.c2, b[1]));
    const Reg t2 = Ops::add (Ops::mul (w.c1, a[2]), Ops::mul (w.s1, b[2]));
    const Reg u2 = Ops::sub (Ops::mul (w.s1, a[2]), Ops::mul (w.c1, b[2]));
    const Reg t3 = Ops::add (Ops::mul (w.c3, a[3]), Ops::mul (w.s3, b[3]));
    const Reg u3 = Ops::sub (Ops::mul (w.s3, a[3]), Ops::mul (w.c3, b[3]));

    const Reg aPlusT1 = Ops::add (a[0], t1);
    const Reg aMinusT1 = Ops::sub (a[0], t1);
    const Reg bPlusU1 = Ops::add (b[0], u1);
    const Reg bMinusU1 = Ops::sub (b[0], u1);
    const Reg t2PlusT3 = Ops::add (t2, t3);
    const Reg t2MinusT3 = Ops::sub (t2, t3);
    const Reg u2PlusU3 = Ops::add (u2, u3);
    const Reg u2MinusU3 = Ops::sub (u2, u3);

    a[0] = Ops::add (aPlusT1, t2PlusT3);
    a[2] = Ops::sub (aPlusT1, t2PlusT3);
    a[1] = Ops::sub (aMinusT1, u2MinusU3);
    a[3] = Ops::add (aMinusT1, u2MinusU3);
    b[0] = Ops::add (bPlusU1, t2MinusT3);
    b[2] = Ops::sub (bPlusU1, t2MinusT3);
    b[1] = Ops::add (bMinusU1, u2PlusU3);
    b[3] = Ops::sub (bMinusU1, u2PlusU3);
}

// k = 0 of a radix-4 stage, and the four-point first stage.
template <typename Ops> inline void zeroButterfly (typename Ops::Reg (&p)[4]) noexcept
{
    using Reg = typename Ops::Reg;
    const Reg s = Ops::add (p[0], p[1]);
    const Reg d = Ops::sub (p[0], p[1]);
    const Reg ss = Ops::add (p[2], p[3]);
    const Reg dd = Ops::sub (p[2], p[3]);
    p[0] = Ops::add (s, ss);
    p[1] = Ops::add (d, dd);
    p[2] = Ops::sub (s, ss);
    p[3] = Ops::sub (d, dd);
}

// k = L/2 of a radix-4 stage.
template <typename Ops>
inline void halfButterfly (typename Ops::Reg (&q)[4], typename Ops::Reg sqrt2) noexcept
{
    using Reg = typename Ops::Reg;
    const Reg s = Ops::add (q[0], q[1]);
    const Reg d = Ops::sub (q[0], q[1]);
    const Reg r2 = Ops::mul (sqrt2, q[2]);
    const Reg r3 = Ops::mul (sqrt2, q[3]);
    q[0] = Ops::add (s, r2);
    q[2] = Ops::sub (s, r2);
    q[1] = Ops::add (d, r3);
    q[3] = Ops::sub (d, r3);
}

template <typename Ops>
inline void eightPointButterfly (typename Ops::Reg (&a)[8], typename Ops::Reg sqrt2) noexcept
{
    using Reg = typename Ops::Reg;
    const Reg s01 = Ops::add (a[0], a[1]);
    const Reg d01 = Ops::sub (a[0], a[1]);
    const Reg s23 = Ops::add (a[2], a[3]);
    const Reg d23 = Ops::sub (a[2], a[3]);
    const Reg s45 = Ops::add (a[4], a[5]);
    const Reg d45 = Ops::sub (a[4], a[5]);
    const Reg s67 = Ops::add (a[6], a[7]);
    const Reg d67 = Ops::sub (a[6], a[7]);

    const Reg sumLow = Ops::add (s01, s23);
    const Reg sumHigh = Ops::add (s45, s67);
    const Reg differenceLow = Ops::sub (s01, s23);
    const Reg differenceHigh = Ops::sub (s45, s67);
    const Reg d0123 = Ops::add (d01, d23);
    const Reg d01m23 = Ops::sub (d01, d23);
    const Reg r45 = Ops::mul (sqrt2, d45);
    const Reg r67 = Ops::mul (sqrt2, d67);

    a[0] = Ops::add (sumLow, sumHigh);
    a[4] = Ops::sub (sumLow, sumHigh);
    a[2] = Ops::add (differenceLow, differenceHigh);
    a[6] = Ops::sub (differenceLow, differenceHigh);
    a[1] = Ops::add (d0123, r45);
    a[5] = Ops::sub (d0123, r45);
    a[3] = Ops::add (d01m23, r67);
    a[7] = Ops::sub (d01m23, r67);
}

template <typename V> struct VectorKernel
{
    using Reg = typename V::Reg;
    static constexpr int width = V::width;
    static constexpr size_t lanes = (size_t) width; // array bounds
    static constexpr int lateTileSize = 2048;       // floats: 8 KB

    // Bit reversal of 0 .. width - 1 over log2 width bits.
    static constexpr int reversedLane (int lane) noexcept
    {
        int reversed = 0;
        for (int bit = 1, mirrored = width / 2; bit < width; bit <<= 1, mirrored >>= 1)
            if ((lane & bit) != 0)
                reversed |= mirrored;
        return reversed;
    }

    static void run (const Plan& plan, float* x, PairOrder order) noexcept
    {
        if (order == PairOrder::before)
            reorderPairs (x, plan.size);

        if (plan.firstGroupSize == 8)
            firstStageOfEight (x, plan.size, plan.sqrt2);
        else
            firstStageOfFour (x, plan.size);

        for (int s = 0; s < plan.numEarlyStages; ++s)
            earlyStage (x, plan.size, plan.stages[s], plan.sqrt2);

        bitReverse (x, plan);

        // In frames too large for the first-level cache (over 16 KB), late stages whose groups
        // fit a tile run tile by tile, so that consecutive stages find their data still there; a
        // group depends only on its own samples. The last stage is always late (it has a single
        // group); it can store in pair order.
        const int last = plan.numStages - 1;
        int s = plan.numEarlyStages;
        int tiled = s;
        while (plan.size > 2 * lateTileSize && tiled < last &&
               4 * plan.stages[tiled].subLength <= lateTileSize)
            ++tiled;
        if (tiled > s)
            for (int tile = 0; tile < plan.size; tile += lateTileSize)
                for (int t = s; t < tiled; ++t)
                    lateStage<false> (x + tile, lateTileSize, plan.stages[t], plan.sqrt2);
        for (s = tiled; s < last; ++s)
            lateStage<false> (x, plan.size, plan.stages[s], plan.sqrt2);
        if (order == PairOrder::after)
            lateStage<true> (x, plan.size, plan.stages[last], plan.sqrt2);
        else
            lateStage<false> (x, plan.size, plan.stages[last], plan.sqrt2);
    }

    // Exchanges x[N/2 + j] and x[N - j] for 1 <= j < N/4: a block of lanes with the mirrored block,
    // each reversed.
    static void reorderPairs (float* x, int n) noexcept
    {
        const int quarter = n / 4;
        int j = 1;
        for (; j + width - 1 < quarter; j += width)
        {
            float* const low = x + n / 2 + j;
            float* const high = x + n - j - (width - 1);
            const Reg lowValues = V::load (low);
            const Reg highValues = V::load (high);
            V::store (low, V::reverse (highValues));
            V::store (high, V::reverse (lowValues));
        }
        for (; j < quarter; ++j)
        {
            const float value = x[n - j];
            x[n - j] = x[n / 2 + j];
            x[n / 2 + j] = value;
        }
    }

    //==============================================================================================
    // Before the bit reversal, value i of the group at p lies at p + reverse(i) * (N / groupSize).
    static void firstStageOfFour (float* x, int n) noexcept
    {
        const int stride = n / 4;
        for (int p = 0; p < stride; p += width)
        {
            float* const at[4] = {x + p, x + p + 2 * stride, x + p + stride, x + p + 3 * stride};
            Reg v[4];
            for (int i = 0; i < 4; ++i)
                v[i] = V::load (at[i]);
            zeroButterfly<V> (v);
            for (int i = 0; i < 4; ++i)
                V::store (at[i], v[i]);
        }
    }

    static void firstStageOfEight (float* x, int n, float sqrt2) noexcept
    {
        const int stride = n / 8;
        constexpr int reversedOctet[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        const Reg root2 = V::broadcast (sqrt2);
        for (int p = 0; p < stride; p += width)
        {
            Reg v[8];
            for (int i = 0; i < 8; ++i)
                v[i] = V::load (x + p + reversedOctet[i] * stride);
            eightPointButterfly<V> (v, root2);
            for (int i = 0; i < 8; ++i)
                V::store (x + p + reversedOctet[i] * stride, v[i]);
        }
    }

    // Sample j of sub-transform r of group m lies at reverse(j) * 4Q + reverse(r) * Q + reverse(m),
    // Q = N / 4L groups, so each butterfly runs over the groups with unit stride.
    static void earlyStage (float* x, int n, const Stage& stage, float sqrt2) noexcept
    {
        const int subLength = stage.subLength;
        const int numGroups = n / (4 * subLength);
        const int rowStride = 4 * numGroups;
        const int offsets[4] = {0, 2 * numGroups, numGroups, 3 * numGroups};

        for (int p = 0; p < numGroups; p += width)
        {
            Reg v[4];
            for (int r = 0; r < 4; ++r)
                v[r] = V::load (x + p + offsets[r]);
            zeroButterfly<V> (v);
            for (int r = 0; r < 4; ++r)
                V::store (x + p + offsets[r], v[r]);
        }

        const Reg root2 = V::broadcast (sqrt2);
        for (int p = 0; p < numGroups; p += width)
        {
            float* const half = x + rowStride + p; // reverse(L/2) = 1
            Reg v[4];
            for (int r = 0; r < 4; ++r)
                v[r] = V::load (half + offsets[r]);
            halfButterfly<V> (v, root2);
            for (int r = 0; r < 4; ++r)
                V::store (half + offsets[r], v[r]);
        }

        for (int i = 0; i < subLength / 2 - 1; ++i)
        {
            const int* const entry = stage.rowOffsets + 3 * i;
            float* const rowA = x + entry[1];
            float* const rowB = x + entry[2];

            const HartleyTransform::TwiddleEntry& e = stage.twiddles[entry[0]];
            const Twiddle<V> w{V::broadcast (e.cos1), V::broadcast (e.sin1), V::broadcast (e.cos2),
                               V::broadcast (e.sin2), V::broadcast (e.cos3), V::broadcast (e.sin3)};

            for (int p = 0; p < numGroups; p += width)
            {
                Reg a[4], b[4];
                for (int r = 0; r < 4; ++r)
                {
                    a[r] = V::load (rowA + p + offsets[r]);
                    b[r] = V::load (rowB + p + offsets[r]);
                }
                generalButterfly<V> (a, b, w);
                for (int r = 0; r < 4; ++r)
                {
                    V::store (rowA + p + offsets[r], a[r]);
                    V::store (rowB + p + offsets[r], b[r]);
                }
            }
        }
    }

    //==============================================================================================
    // Index bits (row a, middle b, column c) of width x width tiles; the reversal takes (a, b, c)
    // to (reverse c, reverse b, reverse a), i.e. tile b to tile reverse(b), transposed, with rows
    // and columns in bit-reversed order.
    static void bitReverse (float* x, const Plan& plan) noexcept
    {
        const int rowStride = plan.size / width;

        for (int i = 0; i < plan.numTileSwaps; ++i)
        {
            float* const first = x + plan.tileSwaps[2 * i];
            float* const second = x + plan.tileSwaps[2 * i + 1];
            Reg firstTile[lanes], secondTile[lanes];
            loadTile (first, rowStride, firstTile);
            loadTile (second, rowStride, secondTile);
            storeTile (second, rowStride, firstTile);
            storeTile (first, rowStride, secondTile);
        }

        for (int i = 0; i < plan.numTilesInPlace; ++i)
        {
            float* const tile = x + plan.tilesInPlace[i];
            Reg values[lanes];
            loadTile (tile, rowStride, values);
            storeTile (tile, rowStride, values);
        }
    }

    // Loads rows in bit-reversed order and transposes: tile[c][C] = source[reverse C][c].
    static void loadTile (const float* source, int rowStride, Reg (&tile)[lanes]) noexcept
    {
        const float* rows[lanes];
        for (int row = 0; row < width; ++row)
            rows[row] = source + reversedLane (row) * rowStride;
        V::loadTransposed (rows, tile);
    }

    // Row R of the destination is tile[reverse R].
    static void storeTile (float* destination, int rowStride, const Reg (&tile)[lanes]) noexcept
    {
        for (int row = 0; row < width; ++row)
            V::store (destination + row * rowStride, tile[reversedLane (row)]);
    }

    //==============================================================================================
    // Natural order, fewer groups than lanes: lanes hold adjacent j, the mirrored samples L - j are
    // loaded and stored reversed. Blocks of lanes start at j = 1, so the last one ends at j = L/2,
    // where A and B meet in one sample; that lane takes the k = L/2 butterfly instead.
    //
    // In pair order (the last stage of forward(), a single group of N = 4L), the reordering's
    // exchange of x[N/2 + j] and x[N - j] is the exchange of A_2 with B_3 and of A_3 with B_2 of
    // the same lanes, so it costs nothing here; j = 0 stays, j = L/2 swaps rows 2 and 3 alike.
    template <bool pairOrder>
    static void lateStage (float* x, int n, const Stage& stage, float sqrt2) noexcept
    {
        const int subLength = stage.subLength;
        const int groupSize = 4 * subLength;

        for (int base = 0; base < n; base += groupSize)
        {
            float p[4];
            for (int r = 0; r < 4; ++r)
                p[r] = x[base + r * subLength];
            zeroButterfly<ScalarOps> (p);
            for (int r = 0; r < 4; ++r)
                x[base + r * subLength] = p[r];
        }

        const int lastBlock = subLength / 2 / width - 1;
        for (int block = 0; block < lastBlock; ++block)
        {
            const Twiddle<V> w = laneTwiddles (stage, block);
            for (int base = 0; base < n; base += groupSize)
            {
                Mirrored rows (x + base, subLength, 1 + block * width);
                generalButterfly<V> (rows.a, rows.b, w);
                rows.template store<pairOrder>();
            }
        }

        const Twiddle<V> w = laneTwiddles (stage, lastBlock);
        const Reg root2 = V::broadcast (sqrt2);
        for (int base = 0; base < n; base += groupSize)
        {
            Mirrored rows (x + base, subLength, 1 + lastBlock * width);
            Reg half[4] = {rows.a[0], rows.a[1], rows.a[2], rows.a[3]};
            halfButterfly<V> (half, root2);
            generalButterfly<V> (rows.a, rows.b, w);
            for (int r = 0; r < 4; ++r)
            {
                rows.a[r] = V::withLastLaneOf (rows.a[r], half[r]);
                rows.b[r] = V::withLastLaneOf (rows.b[r], half[r]);
            }
            rows.template store<pairOrder>();
        }
    }

    static Twiddle<V> laneTwiddles (const Stage& stage, int block) noexcept
    {
        const float* const t = stage.laneTwiddles + block * 6 * width;
        return {V::load (t),
                V::load (t + width),
                V::load (t + 2 * width),
                V::load (t + 3 * width),
                V::load (t + 4 * width),
                V::load (t + 5 * width)};
    }

    // A_r = j .. j + width - 1 of sub-transform r of a group, B_r = the samples L - j .. of the
    // same lanes, i.e. lane order reversed.
    struct Mirrored
    {
        Mirrored (float* group, int subLengthIn, int j) noexcept
            : rowA (group + j)
            , rowB (group + subLengthIn - j - (width - 1))
            , subLength (subLengthIn)
        {
            for (int r = 0; r < 4; ++r)
            {
                a[r] = V::load (rowA + r * subLength);
                b[r] = V::reverse (V::load (rowB + r * subLength));
            }
        }

        // In pair order rows 2 and 3 trade places across the A and B sides: A_2 goes where B_3
        // was, B_3 where A_2 was, and likewise A_3 and B_2.
        template <bool pairOrder> void store() const noexcept
        {
            for (int r = 0; r < 4; ++r)
            {
                const bool exchanged = pairOrder && r >= 2;
                const int other = exchanged ? 5 - r : r;
                V::store (rowA + r * subLength, exchanged ? b[other] : a[r]);
                V::store (rowB + other * subLength, V::reverse (exchanged ? a[r] : b[other]));
            }
        }

        float* const rowA;
        float* const rowB;
        const int subLength;
        Reg a[4], b[4];
    };
};
} // namespace
} // namespace HartleyKernels
