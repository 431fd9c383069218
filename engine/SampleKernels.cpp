// The sample and ring loops for the build's own target, and the choice of the loops to run.
#include "engine/SampleKernelLoops.h"

namespace SampleKernels
{
const Kernels& scalarKernels() noexcept { return loopKernels; }

const Kernels& fastest() noexcept
{
    static const Kernels& chosen = avx2Kernels() != nullptr ? *avx2Kernels() : scalarKernels();
    return chosen;
}
} // namespace SampleKernels
