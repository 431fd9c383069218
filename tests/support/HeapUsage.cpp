#include "support/HeapUsage.h"

#if defined(__SANITIZE_ADDRESS__)
#define AMPLIORA_HEAP_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AMPLIORA_HEAP_FROM_ASAN 1
#endif
#endif

#ifdef AMPLIORA_HEAP_FROM_ASAN
// The sanitizer runtime's count (GCC ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace testsupport
{
std::size_t heapInUse()
{
#ifdef AMPLIORA_HEAP_FROM_ASAN
    // AddressSanitizer serves every allocation; glibc's counters stay empty.
    return __sanitizer_get_current_allocated_bytes();
#else
    // In use in every arena, plus the blocks large enough to be mapped on their own.
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}
} // namespace testsupport
