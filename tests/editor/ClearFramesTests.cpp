// The renderer's count of surface-clearing frames, which a layout renews on the message thread
// while the render thread counts it down.

#include "editor/ClearFrames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <utility>

namespace
{
// The count with a layout forced in right after the render thread has read it.
class CountRenewedAfterRead
{
public:
    explicit CountRenewedAfterRead (int initial)
        : count (initial)
    {
    }

    int load (std::memory_order order) const noexcept
    {
        const int value = count.load (order);
        if (auto renew = std::exchange (afterFirstRead, {}))
            renew();
        return value;
    }

    bool compare_exchange_weak (int& expected, int desired, std::memory_order order) noexcept
    {
        return count.compare_exchange_weak (expected, desired, order);
    }

    std::atomic<int> count;
    mutable std::function<void()> afterFirstRead;
};
} // namespace

TEST (Concurrency, ALayoutBetweenTheRendersReadAndWriteKeepsItsClears)
{
    // Frames left when the render reads, and what is left after a layout renews the count to 2
    // in between: this frame clears and counts as one of the layout's two.
    for (const int leftAtRead : {1, 2, 7})
    {
        SCOPED_TRACE (leftAtRead);
        CountRenewedAfterRead frames (leftAtRead);
        frames.afterFirstRead = [&frames] { frames.count = 2; };

        EXPECT_TRUE (takeClearFrame (frames));
        EXPECT_EQ (frames.count.load(), 1);
        EXPECT_TRUE (takeClearFrame (frames));
        EXPECT_FALSE (takeClearFrame (frames));
        EXPECT_EQ (frames.count.load(), 0);
    }

    // The render read 0 and clears nothing this frame; the layout's two clears follow.
    CountRenewedAfterRead frames (0);
    frames.afterFirstRead = [&frames] { frames.count = 2; };
    EXPECT_FALSE (takeClearFrame (frames));
    EXPECT_EQ (frames.count.load(), 2);
}

TEST (ClearFrames, CountDownToNothing)
{
    std::atomic<int> frames{10};
    int cleared = 0;
    for (int frame = 0; frame < 15; ++frame)
        cleared += takeClearFrame (frames) ? 1 : 0;
    EXPECT_EQ (cleared, 10);
    EXPECT_EQ (frames.load(), 0);

    frames = 2;
    EXPECT_TRUE (takeClearFrame (frames));
    EXPECT_TRUE (takeClearFrame (frames));
    EXPECT_FALSE (takeClearFrame (frames));
    EXPECT_EQ (frames.load(), 0);
}
