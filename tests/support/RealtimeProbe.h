#pragma once

// Counts the heap allocations and mutex locks that the current thread makes while a ScopedArm
// lives on it. The test executable replaces the allocation functions and pthread_mutex_lock with
// counting versions (RealtimeProbe.cpp); other threads and unarmed code are not counted.
namespace realtime_probe
{
struct Counts
{
    long allocations = 0;
    long locks = 0;
};

// Lock counting and malloc interposition are off in sanitizer builds, whose runtimes intercept
// the same functions; operator new is counted in every build.
bool countsLocks() noexcept;
bool countsMallocCalls() noexcept;

class ScopedArm
{
public:
    ScopedArm() noexcept;
    ~ScopedArm();

    ScopedArm (const ScopedArm&) = delete;
    ScopedArm& operator= (const ScopedArm&) = delete;

    // What this thread has counted since the arm began.
    Counts counts() const noexcept;

private:
    Counts start;
};
} // namespace realtime_probe
