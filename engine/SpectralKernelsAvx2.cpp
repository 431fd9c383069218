// The frame kernels on eight-lane AVX2 registers, built for AVX2 whatever the target of the rest of
// the code is, and chosen only when the CPU has it. FMA stays off, so every product is rounded as
// in the reference loops.
#include "engine/SpectralKernels.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
 // Every header before the target switch, so that no inline function of the standard library is
 // compiled for AVX2 and then shared with code that runs without it.
 #include <immintrin.h>

 #include <algorithm>
 #include <climits>
 #include <cstring>

#include "engine/Avx2TargetBegin.h"

namespace SpectralKernels
{
namespace
{
struct Avx2
{
    using F = __m256;
    using I = __m256i;
    static constexpr int width = 8;

    static F set (float value) noexcept { return _mm256_set1_ps (value); }
    static F load (const float* p) noexcept { return _mm256_loadu_ps (p); }
    static void store (float* p, F v) noexcept { _mm256_storeu_ps (p, v); }
    static F add (F a, F b) noexcept { return _mm256_add_ps (a, b); }
    static F sub (F a, F b) noexcept { return _mm256_sub_ps (a, b); }
    static F mul (F a, F b) noexcept { return _mm256_mul_ps (a, b); }
    static F div (F a, F b) noexcept { return _mm256_div_ps (a, b); }
    static F sqrt (F a) noexcept { return _mm256_sqrt_ps (a); }
    static F lessThan (F a, F b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
    static F lessOrEqual (F a, F b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LE_OQ); }
    static F andMask (F a, F b) noexcept { return _mm256_and_ps (a, b); }
    static F select (F mask, F a, F b) noexcept { return _mm256_blendv_ps (b, a, mask); }

    static float sum (F v) noexcept
    {
        const __m128 halves = _mm_add_ps (_mm256_castps256_ps128 (v), _mm256_extractf128_ps (v, 1));
        const __m128 pairs = _mm_add_ps (halves, _mm_movehl_ps (halves, halves));
        return _mm_cvtss_f32 (_mm_add_ss (pairs, _mm_shuffle_ps (pairs, pairs, 1)));
    }

    static I setInt (int value) noexcept { return _mm256_set1_epi32 (value); }
    static I ramp() noexcept { return _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7); }
    static I loadInt (const int* p) noexcept { return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p)); }
    static void storeInt (int* p, I v) noexcept { _mm256_storeu_si256 (reinterpret_cast<__m256i*> (p), v); }
    static I addInt (I a, I b) noexcept { return _mm256_add_epi32 (a, b); }
    static I andInt (I a, I b) noexcept { return _mm256_and_si256 (a, b); }
    static I orInt (I a, I b) noexcept { return _mm256_or_si256 (a, b); }
    static I equalInt (I a, I b) noexcept { return _mm256_cmpeq_epi32 (a, b); }
    static I greaterThanInt (I a, I b) noexcept { return _mm256_cmpgt_epi32 (a, b); }
    static I selectInt (I mask, I a, I b) noexcept { return _mm256_blendv_epi8 (b, a, mask); }
    static I minInt (I a, I b) noexcept { return _mm256_min_epi32 (a, b); }

    static F maskOf (I mask) noexcept { return _mm256_castsi256_ps (mask); }
    static I intOf (F mask) noexcept { return _mm256_castps_si256 (mask); }
    static F toFloat (I v) noexcept { return _mm256_cvtepi32_ps (v); }
    static I truncate (F v) noexcept { return _mm256_cvttps_epi32 (v); }
    // base[index] into low and base[index + 1] into high, one 64-bit load per lane.
    static void gatherPairs (const float* base, I index, F& low, F& high) noexcept
    {
        alignas (32) int lanes[width];
        _mm256_store_si256 (reinterpret_cast<__m256i*> (lanes), index);
        // Pairs 0, 1, 4, 5 and 2, 3, 6, 7, so that the in-lane shuffles keep the lane order.
        const __m256 first = _mm256_castsi256_ps (_mm256_set_epi64x (pairAt (base, lanes[5]), pairAt (base, lanes[4]),
                                                                     pairAt (base, lanes[1]), pairAt (base, lanes[0])));
        const __m256 second = _mm256_castsi256_ps (_mm256_set_epi64x (pairAt (base, lanes[7]), pairAt (base, lanes[6]),
                                                                      pairAt (base, lanes[3]), pairAt (base, lanes[2])));
        low = _mm256_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0));
        high = _mm256_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1));
    }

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

#include "engine/Avx2TargetEnd.h"

namespace SpectralKernels::vector
{
const Kernels* avx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") ? &VectorKernels<Avx2>::table : nullptr;
}
} // namespace SpectralKernels::vector

#else

namespace SpectralKernels::vector
{
const Kernels* avx2() noexcept { return nullptr; }
} // namespace SpectralKernels::vector

#endif
