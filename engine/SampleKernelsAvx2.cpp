// The sample and ring loops compiled for AVX2 whatever the target of the rest of the code is, and
// run only when the CPU has it. FMA stays off, so every product is rounded as in the reference.
#include "engine/SampleKernels.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Avx2TargetBegin.h"

#include "engine/SampleKernelLoops.h"

#include "engine/Avx2TargetEnd.h"

namespace SampleKernels
{
const Kernels* avx2Kernels() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") ? &loopKernels : nullptr;
}
} // namespace SampleKernels

#else

namespace SampleKernels
{
const Kernels* avx2Kernels() noexcept { return nullptr; }
} // namespace SampleKernels

#endif
