// Closes the region opened by Avx2TargetBegin.h. No include guard.
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
