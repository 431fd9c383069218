/*
 * Provides the per-bin work of a spectral frame as whole-register loops: magnitudes and calm
 * counts, normalisation, the stereo algorithms, equaliser and transient gains during synthesis,
 * and display sampling. Each kernel runs across the largest run of bins that fills complete
 * registers. It then passes the leftover index range to the matching scalar function, with the
 * meter sums carried along where synthesis needs them. Data moves through shared per-bin arrays.
 * analyse writes mag, ratio, prevSum and calmCount, and the later kernels read calmCount to decide
 * which bins they change.
 */
#pragma once

// The vector kernels of a spectral frame, written once over a register type V (see the SSE2 and
// AVX2 files that include this after defining V, with V's instruction set enabled). Per bin they
// perform the reference's operations in its order, with selects in place of branches; ranges that
// do not fill a register are left to the scalar reference loops.
#include "engine/SpectralKernels.h"

#include <algorithm>
#include <climits>

namespace SpectralKernels
{
namespace
{
// V must supply the types F and I, a width, and the arithmetic, compare, select and gatherPairs
// operations used here. Sse2 is one such type.
template <typename V>
struct VectorKernels
{
    using F = typename V::F;
    using I = typename V::I;
    static constexpr int width = V::width;

    // sin x for x from 0 to π: x is folded to π − x above π/2 (with π split in two floats so
    // the fold is exact), then an odd minimax polynomial of degree 11. Within 2 ulp of sinf.
    static F sine (F x) noexcept
    {
        const F piHi = V::set (3.14159274f);
        const F piLo = V::set (-8.74227766e-8f);
        const F folded = V::add (V::sub (piHi, x), piLo);
        // The fold is applied only to lanes above halfPi, so y always lies in 0 to π/2, where the
        // polynomial is fitted.
        const F y = V::select (V::lessThan (V::set (halfPi), x), folded, x);
        const F z = V::mul (y, y);

        F p = V::set (-2.38898590e-8f);
        p = V::add (V::mul (z, p), V::set (2.75255620e-6f));
        p = V::add (V::mul (z, p), V::set (-1.98408745e-4f));
        p = V::add (V::mul (z, p), V::set (8.33333310e-3f));
        p = V::add (V::mul (z, p), V::set (-0.166666667f));
        // The polynomial in z = y² is evaluated by Horner's rule, and the result is formed as y +
        // y·z·p.
        return V::add (y, V::mul (V::mul (y, z), p));
    }

    // std::min (balance, maxBalance): a balance that is not a number stays one.
    static F balanceOf (F l, F r) noexcept
    {
        const F leftLouder = V::lessThan (r, l);
        // Divides the smaller value by the larger. With L = 2 and R = 1 this gives 0.5, and equal
        // values give 1. Magnitudes from analyse include eps, so neither denominator is zero.
        const F q = V::div (V::select (leftLouder, r, l), V::select (leftLouder, l, r));
        const F limit = V::set (maxBalance);
        return V::select (V::lessThan (limit, q), limit, q);
    }

    static F calmMask (const int* calmCount, int k) noexcept
    {
        // A lane is calm where its count is above zero, which means at least one frame in a row
        // has had a ratio at or below the limit.
        return V::maskOf (V::greaterThanInt (V::loadInt (calmCount + k), V::setInt (0)));
    }

    static void analyse (const Analysis& a) noexcept
    {
        const int bins = a.bins;
        // Rounds bins down to a multiple of width. With bins = 1026 and width = 4, the registers
        // cover bins 0 to 1023 and the scalar loop handles 1024 and 1025.
        const int vectorEnd = bins - bins % width;
        const F eps = V::set (a.eps);
        const F limit = V::set (calmRatioLimit);
        const I one = V::setInt (1);
        const I maxCount = V::setInt (INT_MAX);

        for (int k = 0; k < vectorEnd; k += width)
        {
            F sum = V::set (0.0f);
            for (int ch = 0; ch < 2; ++ch)
            {
                // Each channel's frame is read as real values at k and imaginary values at k +
                // bins.
                const F re = V::load (a.frame[ch] + k);
                const F im = V::load (a.frame[ch] + k + bins);
                // Adding eps under the root keeps each magnitude at least sqrt(eps), so the
                // divisions in the later kernels stay finite.
                const F m = V::sqrt (V::add (V::add (V::mul (re, re), V::mul (im, im)), eps));
                V::store (a.mag[ch] + k, m);
                sum = V::add (sum, m);
            }

            // The summed magnitude of both channels, divided by the previous frame's sum. prevSum
            // is overwritten only afterwards, so the next frame compares against this one.
            const F ratio = V::div (sum, V::add (V::load (a.prevSum + k), eps));
            V::store (a.prevSum + k, sum);
            V::store (a.ratio + k, ratio);

            // count + 1, held at the maximum (the all-ones mask of "equal" adds −1 back).
            const I count = V::loadInt (a.calmCount + k);
            // Where the count already equals INT_MAX, the equality mask is −1, so the count gets
            // +1 − 1 and stays at INT_MAX instead of overflowing.
            const I next = V::addInt (V::addInt (count, one), V::equalInt (count, maxCount));
            // A ratio above the limit, or a NaN (an ordered compare fails on it), clears the mask
            // and resets the count to 0.
            V::storeInt (a.calmCount + k, V::andInt (next, V::intOf (V::lessOrEqual (ratio, limit))));
        }

        scalar::analyse (a, vectorEnd, bins);
    }

    static void normalise (const float* frame, float* norm, const float* mag, int firstBin, int endBin,
                           int bins) noexcept
    {
        const F one = V::set (1.0f);
        const F offset = V::set (normalisationOffset);
        int k = firstBin;
        // Full registers only. Whatever k reaches is where the scalar loop starts, so firstBin
        // need not be aligned.
        for (; k + width <= endBin; k += width)
        {
            // One division per bin serves both halves. The offset keeps the denominator away from
            // zero.
            const F inverse = V::div (one, V::add (V::load (mag + k), offset));
            V::store (norm + k, V::mul (V::load (frame + k), inverse));
            V::store (norm + k + bins, V::mul (V::load (frame + k + bins), inverse));
        }
        scalar::normalise (frame, norm, mag, k, endBin, bins);
    }

    static void applyStereo (const Stereo& s) noexcept
    {
        const int vectorEnd = s.bins - s.bins % width;
        const F widthAbove = V::set (s.width - 1.0f);
        const F one = V::set (1.0f);

        // Both channels of a calm bin are scaled by f = 1 + (width − 1)·widenDepth·sin(π/2·(1 −
        // balance)). Equal magnitudes give balance 1, so sin 0 = 0 and f = 1. A balance of 0 gives
        // the full 1 + (width − 1)·widenDepth. Algorithm values without a branch here leave the
        // register range untouched.
        if (s.algorithm == 0)
        {
            const F depth = V::set (widenDepth);
            const F quarterTurn = V::set (halfPi);
            for (int k = 0; k < vectorEnd; k += width)
            {
                const F calm = calmMask (s.calmCount, k);
                const F L = V::load (s.left + k);
                const F R = V::load (s.right + k);
                const F e = sine (V::sub (quarterTurn, V::mul (balanceOf (L, R), quarterTurn)));
                const F f = V::add (V::mul (widthAbove, V::mul (depth, e)), one);
                V::store (s.left + k, V::select (calm, V::mul (L, f), L));
                V::store (s.right + k, V::select (calm, V::mul (R, f), R));
            }
        }
        else if (s.algorithm == 1)
        {
            // f = 1 + 2(width − 1)·sin(π·(1 − balance)). The louder channel of a calm bin is
            // multiplied by f and the quieter one is divided by it. Balance 0.5 gives sin(π/2) =
            // 1, while equal channels match neither mask and are left as they are.
            const F doubleWidthAbove = V::set (2.0f * (s.width - 1.0f));
            const F halfTurn = V::set (pi);
            for (int k = 0; k < vectorEnd; k += width)
            {
                const F calm = calmMask (s.calmCount, k);
                const F L = V::load (s.left + k);
                const F R = V::load (s.right + k);
                const F e = sine (V::sub (halfTurn, V::mul (balanceOf (L, R), halfTurn)));
                const F f = V::add (V::mul (doubleWidthAbove, e), one);
                const F leftLouder = V::andMask (calm, V::lessThan (R, L));
                const F rightLouder = V::andMask (calm, V::lessThan (L, R));
                V::store (s.left + k,
                          V::select (leftLouder, V::mul (L, f), V::select (rightLouder, V::div (L, f), L)));
                V::store (s.right + k,
                          V::select (leftLouder, V::div (R, f), V::select (rightLouder, V::mul (R, f), R)));
            }
        }
        else if (s.algorithm == 3)
        {
            const F zero = V::set (0.0f);
            const F slope = V::set (monoSplitSlope);
            const F offset = V::set (monoSplitOffset);
            const F two = V::set (2.0f);
            const F three = V::set (3.0f);
            const I noBits = V::setInt (0);
            for (int k = 0; k < vectorEnd; k += width)
            {
                const F calm = calmMask (s.calmCount, k);
                const I bin = V::addInt (V::setInt (k), V::ramp());
                // d is the bin's position on a linear ramp, clamped to 0…1. d²(3 − 2d) then eases
                // it, so f runs from 1 at d = 0 to width at d = 1.
                F d = V::sub (V::mul (V::toFloat (bin), slope), offset);
                d = V::select (V::lessThan (d, zero), zero, V::select (V::lessThan (one, d), one, d));
                const F f = V::add (V::mul (V::mul (widthAbove, V::mul (d, d)), V::sub (three, V::mul (two, d))), one);
                const F inverse = V::div (one, f);

                const I bit16 = V::andInt (bin, V::setInt (16));
                const I bit2 = V::andInt (bin, V::setInt (2));
                const I below32 = V::greaterThanInt (V::setInt (32), bin);
                // A bin goes to the left when bit 16 of its index is set, or when it is below 32
                // with bit 2 set. Bins 18 and 6 go left, while 34 and 40 go right. The chosen side
                // is multiplied by f and the other side by 1/f.
                const I leftInt = V::orInt (V::greaterThanInt (bit16, noBits),
                                            V::andInt (below32, V::greaterThanInt (bit2, noBits)));
                const F toLeft = V::maskOf (leftInt);

                const F L = V::load (s.left + k);
                const F R = V::load (s.right + k);
                V::store (s.left + k, V::select (calm, V::mul (L, V::select (toLeft, f, inverse)), L));
                V::store (s.right + k, V::select (calm, V::mul (R, V::select (toLeft, inverse, f)), R));
            }
        }

        scalar::applyStereo (s, vectorEnd, s.bins);
    }

    // Both neighbours of each lane's index, without reading past the last bin: a lane at the
    // last bin takes its pair one earlier and uses the upper value for both.
    static void neighbours (const float* base, I index, I lastPairStart, F& at, F& next) noexcept
    {
        // With bins = 1024 and index 1023, start becomes 1022 and the pair read is (1022, 1023).
        // Because index > start, at is taken from the upper value, so nothing past bin 1023 is
        // read.
        const I start = V::minInt (index, lastPairStart);
        F low, high;
        V::gatherPairs (base, start, low, high);
        at = V::select (V::maskOf (V::greaterThanInt (index, start)), high, low);
        next = high;
    }

    static F eqGainAt (const Synthesis& s, int k, I lastPairStart) noexcept
    {
        // eqIndex holds a fractional position in eqTable. At 3.25 the gain is table[3] +
        // 0.25·(table[4] − table[3]).
        const F pos = V::load (s.eqIndex + k);
        const I i = V::truncate (pos);
        const F t = V::sub (pos, V::toFloat (i));
        F low, high;
        neighbours (s.eqTable, i, lastPairStart, low, high);
        return V::add (low, V::mul (V::sub (high, low), t));
    }

    static MeterSums synthesise (const Synthesis& s) noexcept
    {
        const int bins = s.bins;

        // Bins of the punch band run through the reference loop, so that its meter adds them
        // in order (with punch below 0 the band's values can cancel).
        int k = std::min (std::max (s.firstBin, s.punchTopBin), s.endBin);
        k = std::min (s.firstBin + (k - s.firstBin + width - 1) / width * width, s.endBin);
        MeterSums sums = scalar::synthesise (s, s.firstBin, k, {});

        const I lastPairStart = V::setInt (bins - 2);
        const I sizzleLo = V::setInt (s.sizzleLoBin);
        const I sizzleHi = V::setInt (s.sizzleHiBin);
        const I noCount = V::setInt (0);
        const F one = V::set (1.0f);
        const F punchAmount = V::set (s.punchAmount);
        const F sizzleAmount = V::set (s.sizzleAmount);
        const F scale = V::set (s.scale);
        const F gain = V::set (s.gain);
        const F zero = V::set (0.0f);
        F sizzleSum = zero;

        for (; k + width <= s.endBin; k += width)
        {
            F m = V::load (s.mag + k);
            // The equaliser gain applies only while effectOn is set, and so does the output gain
            // further down.
            if (s.effectOn)
                m = V::mul (m, eqGainAt (s, k, lastPairStart));

            // Transient bins are those whose calm count was reset this frame. Only these take the
            // punch and sizzle gains (1 + punchCurve·punch)(1 + sizzleCurve·sizzle). Calm bins
            // keep m.
            const F transient = V::maskOf (V::equalInt (V::loadInt (s.calmCount + k), noCount));
            const F shaped = V::mul (V::add (one, V::mul (V::load (s.punchCurve + k), punchAmount)),
                                     V::add (one, V::mul (V::load (s.sizzleCurve + k), sizzleAmount)));
            const F v = V::mul (V::select (transient, shaped, one), m);

            const I bin = V::addInt (V::setInt (k), V::ramp());
            // The sizzle band is open at both ends: sizzleLoBin < bin < sizzleHiBin.
            const F inSizzle = V::maskOf (V::andInt (V::greaterThanInt (bin, sizzleLo), V::greaterThanInt (sizzleHi, bin)));
            sizzleSum = V::add (sizzleSum, V::select (inSizzle, v, zero));

            // The normalised values carry each bin's direction and v its new magnitude. scale
            // undoes the transform and window scaling for overlap-add.
            F re = V::mul (V::mul (V::load (s.norm + k), v), scale);
            F im = V::mul (V::mul (v, V::load (s.norm + k + bins)), scale);
            if (s.effectOn)
            {
                re = V::mul (re, gain);
                im = V::mul (im, gain);
            }
            V::store (s.frame + k, re);
            V::store (s.frame + k + bins, im);
        }

        // The sizzle lanes are added into the sum once, after the loop, and the scalar tail then
        // continues with those sums.
        sums.sizzle += V::sum (sizzleSum);
        return scalar::synthesise (s, k, s.endBin, sums);
    }

    static void displayPoints (const float* frame, int bins, float binsPerHz, float* points) noexcept
    {
        const F step = V::set (displayStep);
        const F span = V::set (displaySpan);
        const F bottom = V::set (displayBottom);
        const F perHz = V::set (binsPerHz);
        const F binCount = V::set ((float) bins);
        const F one = V::set (1.0f);
        const F zero = V::set (0.0f);
        const I lastBin = V::setInt (bins - 1);
        const I lastPairStart = V::setInt (bins - 2);
        const float* const secondHalf = frame + bins;

        for (int i = 0; i < numDisplayPoints; i += width)
        {
            // Point i sits at x = i·displayStep. Its bin position is (x⁴·displaySpan +
            // displayBottom)·binsPerHz, which spreads the points along a fourth-power curve.
            const F x = V::mul (V::toFloat (V::addInt (V::setInt (i), V::ramp())), step);
            const F x2 = V::mul (x, x);
            const F pos = V::mul (V::add (V::mul (V::mul (x2, x2), span), bottom), perHz);

            // Lanes past the half spectrum (or not finite) read bin 0 and are cleared at the end.
            const F inside = V::lessThan (pos, binCount);
            const F safePos = V::select (inside, pos, zero);
            const I j = V::truncate (safePos);
            const F t = V::sub (safePos, V::toFloat (j));
            // Lanes at the last bin have no upper neighbour, so their upper terms are zeroed
            // below.
            const F hasUpper = V::maskOf (V::greaterThanInt (lastBin, j));

            F first0, first1, second0, second1;
            neighbours (frame, j, lastPairStart, first0, first1);
            neighbours (secondHalf, j, lastPairStart, second0, second1);

            const F weightLow = V::sub (one, t);
            const F a0 = V::mul (weightLow, first0);
            const F a1 = V::mul (weightLow, second0);
            const F b0 = V::select (hasUpper, V::mul (t, first1), zero);
            const F b1 = V::select (hasUpper, V::mul (t, second1), zero);
            // The result is the sum of the four squared weighted parts. With pos 10.5, j is 10 and
            // t is 0.5, so bins 10 and 11 are weighted 0.5 each.
            const F value = V::add (V::add (V::add (V::mul (a0, a0), V::mul (a1, a1)), V::mul (b0, b0)), V::mul (b1, b1));
            V::store (points + i, V::select (inside, value, zero));
        }
    }

    // The kernels are listed in the order Kernels declares them. sse2() and the other per-CPU
    // files return the address of this table.
    static constexpr Kernels table { analyse, normalise, applyStereo, synthesise, displayPoints };
};
} // namespace
} // namespace SpectralKernels
