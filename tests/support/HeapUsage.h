#pragma once

// The bytes the process holds from the heap right now, for checks that memory does not grow with
// repeated work. Freed blocks are not counted, however the allocator keeps their pages.

#include <cstddef>

namespace testsupport
{
std::size_t heapInUse();
} // namespace testsupport
