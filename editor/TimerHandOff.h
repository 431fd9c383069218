#pragma once

#include <atomic>

// Lets the render thread start a message-thread timer whose own callback may be stopping it at
// that very moment. The render thread must not read the timer's state, which the message
// thread changes, so a flag records whether the timer was started since it last stopped;
// whichever side finds the flag clear makes the start, and exactly one of them does.
class TimerHandOff
{
public:
    // Render thread: publishes what the timer is to show, then starts the timer unless it was
    // started since it last stopped. Publishing first lets a callback that is stopping the
    // timer see it, and start the timer again itself.
    template <typename Publish, typename Start> void request (Publish&& publish, Start&& start)
    {
        publish();
        startUnlessStarted (start);
    }

    // Message thread, from the timer's callback once it has nothing left to show. The flag is
    // cleared only after the timer has stopped: a request in between would otherwise find it
    // clear, start the still-running timer (which changes nothing) and then lose it to the stop.
    // A request that came while the flag was still set left its start to this callback, which
    // makes it when `pending` says that something was published to show; the exchange makes
    // what the render thread published before its request visible to `pending`.
    template <typename Stop, typename Pending, typename Start>
    void stopped (Stop&& stop, Pending&& pending, Start&& start)
    {
        stop();
        started.exchange (false, std::memory_order_acq_rel);
        if (pending())
            startUnlessStarted (start);
    }

private:
    template <typename Start> void startUnlessStarted (Start& start)
    {
        if (!started.exchange (true, std::memory_order_acq_rel))
            start();
    }

    std::atomic<bool> started{false};
};
