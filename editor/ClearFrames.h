#pragma once

#include <atomic>

// Takes one of the frames on which the renderer clears the whole OpenGL surface: true while any
// is left. Every layout on the message thread renews the count while the render thread counts it
// down, so the count only goes down from the value just read: a renewal landing between the
// read and the write is kept, and its frames are cleared.
template <typename Counter> bool takeClearFrame (Counter& framesLeft) noexcept
{
    int left = framesLeft.load (std::memory_order_relaxed);
    while (left > 0)
        if (framesLeft.compare_exchange_weak (left, left - 1, std::memory_order_relaxed))
            return true;
    return false;
}
