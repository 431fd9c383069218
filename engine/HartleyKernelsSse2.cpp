/*
 * Supplies the four-lane SSE2 operations with which VectorKernel runs the shared Hartley kernel.
 * In a build without SSE2 the entry point is empty and widthOf reports 0, so resolveKernel never
 * selects it.
 */
#include "engine/HartleyKernels.h"

#if AMPLIORA_HARTLEY_SSE2_KERNEL
#include <emmintrin.h>

#include "engine/HartleyVectorKernel.h"

namespace HartleyKernels
{
namespace
{
struct Sse2
{
    using Reg = __m128;
    static constexpr int width = 4;

    static Reg load (const float* p) noexcept { return _mm_loadu_ps (p); }
    static void store (float* p, Reg v) noexcept { _mm_storeu_ps (p, v); }
    static Reg broadcast (float value) noexcept { return _mm_set1_ps (value); }
    static Reg add (Reg a, Reg b) noexcept { return _mm_add_ps (a, b); }
    static Reg sub (Reg a, Reg b) noexcept { return _mm_sub_ps (a, b); }
    static Reg mul (Reg a, Reg b) noexcept { return _mm_mul_ps (a, b); }
    // Lanes a, b, c, d become d, c, b, a.
    static Reg reverse (Reg v) noexcept { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (0, 1, 2, 3)); }

    static Reg withLastLaneOf (Reg v, Reg last) noexcept
    {
        // SSE2 has no blend: a mask of ones in lane 3 only takes lanes 0..2 from v and lane 3 from
        // last.
        const Reg mask = _mm_castsi128_ps (_mm_setr_epi32 (0, 0, 0, -1));
        return _mm_or_ps (_mm_andnot_ps (mask, v), _mm_and_ps (mask, last));
    }

    static void loadTransposed (const float* const (&rows)[4], Reg (&columns)[4]) noexcept
    {
        // A 4 x 4 transpose: unpacklo of rows 0 and 1 gives r0[0], r1[0], r0[1], r1[1], and movelh
        // with the matching pair from rows 2 and 3 yields column 0.
        const Reg low01 = _mm_unpacklo_ps (load (rows[0]), load (rows[1]));
        const Reg low23 = _mm_unpacklo_ps (load (rows[2]), load (rows[3]));
        const Reg high01 = _mm_unpackhi_ps (load (rows[0]), load (rows[1]));
        const Reg high23 = _mm_unpackhi_ps (load (rows[2]), load (rows[3]));
        columns[0] = _mm_movelh_ps (low01, low23);
        columns[1] = _mm_movehl_ps (low23, low01);
        columns[2] = _mm_movelh_ps (high01, high23);
        columns[3] = _mm_movehl_ps (high23, high01);
    }
};
} // namespace

void transformSse2 (const Plan& plan, float* x, PairOrder order) noexcept
{
    VectorKernel<Sse2>::run (plan, x, order);
}
} // namespace HartleyKernels

#else

namespace HartleyKernels
{
void transformSse2 (const Plan&, float*, PairOrder) noexcept {}
} // namespace HartleyKernels

#endif
