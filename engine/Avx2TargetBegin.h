// Compiles the code up to the matching Avx2TargetEnd.h for AVX2, whatever the target of the rest of
// the build is (FMA stays off). Include every other header before this one, so that no inline
// function of a library is compiled for AVX2 and then shared with code that runs without it. No
// include guard: each kernel source opens and closes one such region.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
