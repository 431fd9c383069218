// The frame kernels on four-lane SSE2 registers, which every x86-64 CPU has.
#include "engine/SpectralKernels.h"

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>

 #include <algorithm>
 #include <climits>
 #include <cstring>

namespace SpectralKernels
{
namespace
{
// The register type that VectorKernels is built over. Each operation maps to one SSE2 intrinsic,
// or to a few, on four float lanes (F) or four 32-bit integer lanes (I). A comparison gives a mask
// that is all ones in each lane where it holds and zero elsewhere.
struct Sse2
{
    using F = __m128;
    using I = __m128i;
    static constexpr int width = 4;

    static F set (float value) noexcept { return _mm_set1_ps (value); }
    // Loads and stores are unaligned, so a kernel may start at any bin offset, such as firstBin or
    // k + bins.
    static F load (const float* p) noexcept { return _mm_loadu_ps (p); }
    static void store (float* p, F v) noexcept { _mm_storeu_ps (p, v); }
    static F add (F a, F b) noexcept { return _mm_add_ps (a, b); }
    static F sub (F a, F b) noexcept { return _mm_sub_ps (a, b); }
    static F mul (F a, F b) noexcept { return _mm_mul_ps (a, b); }
    static F div (F a, F b) noexcept { return _mm_div_ps (a, b); }
    static F sqrt (F a) noexcept { return _mm_sqrt_ps (a); }
    // An ordered compare, so any lane holding NaN yields a zero mask. balanceOf depends on this to
    // let a NaN pass through.
    static F lessThan (F a, F b) noexcept { return _mm_cmplt_ps (a, b); }
    static F lessOrEqual (F a, F b) noexcept { return _mm_cmple_ps (a, b); }
    static F andMask (F a, F b) noexcept { return _mm_and_ps (a, b); }
    // A bitwise blend built from and/andnot, since SSE2 has no blend instruction. It is only exact
    // for masks that come from comparisons.
    static F select (F mask, F a, F b) noexcept { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); }

    // The lanes are added in a fixed pairwise order, ((0 + 1) + (2 + 3)), so the same register
    // always gives the same total.
    static float sum (F v) noexcept
    {
        alignas (16) float lanes[width];
        _mm_store_ps (lanes, v);
        return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }

    static I setInt (int value) noexcept { return _mm_set1_epi32 (value); }
    static I ramp() noexcept { return _mm_setr_epi32 (0, 1, 2, 3); }
    static I loadInt (const int* p) noexcept { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)); }
    static void storeInt (int* p, I v) noexcept { _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), v); }
    static I addInt (I a, I b) noexcept { return _mm_add_epi32 (a, b); }
    static I andInt (I a, I b) noexcept { return _mm_and_si128 (a, b); }
    static I orInt (I a, I b) noexcept { return _mm_or_si128 (a, b); }
    static I equalInt (I a, I b) noexcept { return _mm_cmpeq_epi32 (a, b); }
    static I greaterThanInt (I a, I b) noexcept { return _mm_cmpgt_epi32 (a, b); }
    static I selectInt (I mask, I a, I b) noexcept { return _mm_or_si128 (_mm_and_si128 (mask, a), _mm_andnot_si128 (mask, b)); }
    // SSE2 has no signed 32-bit min, so one is built from a greater-than mask and a select. Where
    // a > b the result takes b.
    static I minInt (I a, I b) noexcept { return selectInt (_mm_cmpgt_epi32 (a, b), b, a); }

    static F maskOf (I mask) noexcept { return _mm_castsi128_ps (mask); }
    static I intOf (F mask) noexcept { return _mm_castps_si128 (mask); }
    static F toFloat (I v) noexcept { return _mm_cvtepi32_ps (v); }
    // Truncates toward zero. A value out of int range gives INT_MIN, so callers first make
    // positions safe, as displayPoints does.
    static I truncate (F v) noexcept { return _mm_cvttps_epi32 (v); }

    // base[index] into low and base[index + 1] into high, one 64-bit load per lane.
    static void gatherPairs (const float* base, I index, F& low, F& high) noexcept
    {
        // The index lanes are spilled to memory so that each one can drive its own scalar 64-bit
        // read.
        alignas (16) int lanes[width];
        _mm_store_si128 (reinterpret_cast<__m128i*> (lanes), index);
        const __m128 first = _mm_castsi128_ps (_mm_set_epi64x (pairAt (base, lanes[1]), pairAt (base, lanes[0])));
        const __m128 second = _mm_castsi128_ps (_mm_set_epi64x (pairAt (base, lanes[3]), pairAt (base, lanes[2])));
        // first holds (b[i0], b[i0+1], b[i1], b[i1+1]) and second does the same for i2 and i3.
        // Taking elements 0 and 2 of each gives low = (b[i0], b[i1], b[i2], b[i3]). Taking
        // elements 1 and 3 gives high, the entries that follow.
        low = _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
        high = _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
    }

    // Reads base[index] and base[index + 1] through memcpy, which avoids unaligned or type-punned
    // access. The caller must keep index + 1 in range.
    static long long pairAt (const float* base, int index) noexcept
    {
        long long pair;
        std::memcpy (&pair, base + index, sizeof pair);
        return pair;
    }
};
} // namespace
} // namespace SpectralKernels

 #include "engine/SpectralVectorKernels.h"

namespace SpectralKernels::vector
{
// Gives the table of VectorKernels instantiated over Sse2.
const Kernels* sse2() noexcept { return &VectorKernels<Sse2>::table; }
} // namespace SpectralKernels::vector

#else

namespace SpectralKernels::vector
{
// Without SSE2 at compile time this gives null, and callers must be ready for that.
const Kernels* sse2() noexcept { return nullptr; }
} // namespace SpectralKernels::vector

#endif
