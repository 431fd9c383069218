#include "engine/HartleyKernels.h"

// Built for AVX2 whatever the target of the rest of the code is, and only run when the CPU has it
// (widthOf). FMA stays off, so every product is rounded as in the scalar loops.
#if AMPLIORA_HARTLEY_AVX2_KERNEL
#include <immintrin.h>

#include "engine/Avx2TargetBegin.h"

#include "engine/HartleyVectorKernel.h"

namespace HartleyKernels
{
namespace
{
struct Avx2
{
    using Reg = __m256;
    static constexpr int width = 8;

    static Reg load (const float* p) noexcept { return _mm256_loadu_ps (p); }
    static void store (float* p, Reg v) noexcept { _mm256_storeu_ps (p, v); }
    static Reg broadcast (float value) noexcept { return _mm256_set1_ps (value); }
    static Reg add (Reg a, Reg b) noexcept { return _mm256_add_ps (a, b); }
    static Reg sub (Reg a, Reg b) noexcept { return _mm256_sub_ps (a, b); }
    static Reg mul (Reg a, Reg b) noexcept { return _mm256_mul_ps (a, b); }

    static Reg reverse (Reg v) noexcept
    {
        return _mm256_permutevar8x32_ps (v, _mm256_setr_epi32 (7, 6, 5, 4, 3, 2, 1, 0));
    }

    static Reg withLastLaneOf (Reg v, Reg last) noexcept { return _mm256_blend_ps (v, last, 0x80); }

    // Each 128-bit half is a 4 x 4 transpose: halves of rows r and r + 4 are first paired in one
    // register by two half-width broadcast loads and a blend, which keeps the work off the shuffle
    // units as far as possible.
    static void loadTransposed (const float* const (&rows)[8], Reg (&columns)[8]) noexcept
    {
        for (int half = 0; half < 2; ++half)
        {
            Reg paired[4];
            for (int r = 0; r < 4; ++r)
                paired[r] = _mm256_blend_ps (
                    _mm256_broadcast_ps (reinterpret_cast<const __m128*> (rows[r] + 4 * half)),
                    _mm256_broadcast_ps (reinterpret_cast<const __m128*> (rows[r + 4] + 4 * half)), 0xf0);

            const Reg low01 = _mm256_unpacklo_ps (paired[0], paired[1]);
            const Reg low23 = _mm256_unpacklo_ps (paired[2], paired[3]);
            const Reg high01 = _mm256_unpackhi_ps (paired[0], paired[1]);
            const Reg high23 = _mm256_unpackhi_ps (paired[2], paired[3]);
            Reg* const out = columns + 4 * half;
            out[0] = _mm256_shuffle_ps (low01, low23, _MM_SHUFFLE (1, 0, 1, 0));
            out[1] = _mm256_shuffle_ps (low01, low23, _MM_SHUFFLE (3, 2, 3, 2));
            out[2] = _mm256_shuffle_ps (high01, high23, _MM_SHUFFLE (1, 0, 1, 0));
            out[3] = _mm256_shuffle_ps (high01, high23, _MM_SHUFFLE (3, 2, 3, 2));
        }
    }
};
} // namespace

void transformAvx2 (const Plan& plan, float* x, PairOrder order) noexcept
{
    VectorKernel<Avx2>::run (plan, x, order);
}
} // namespace HartleyKernels

#include "engine/Avx2TargetEnd.h"

#else

namespace HartleyKernels
{
void transformAvx2 (const Plan&, float*, PairOrder) noexcept {}
} // namespace HartleyKernels

#endif
