#pragma once

#include <mutex>
#include <utility>

// A value that threads off the audio thread (message, host) share and that cannot be read or
// written in one step, such as a string: copied in and out under a lock, so a reader never
// sees it half assigned. Never for the audio thread.
template <typename T>
class GuardedValue
{
public:
    explicit GuardedValue (T initial = {}) : value (std::move (initial)) {}

    GuardedValue (const GuardedValue&) = delete;
    GuardedValue& operator= (const GuardedValue&) = delete;

    GuardedValue& operator= (T newValue)
    {
        set (std::move (newValue));
        return *this;
    }

    operator T() const { return get(); }

    T get() const
    {
        const std::scoped_lock lock (mutex);
        return value;
    }

    void set (T newValue)
    {
        const std::scoped_lock lock (mutex);
        value = std::move (newValue);
    }

private:
    mutable std::mutex mutex;
    T value;
};
