#pragma once

#include <atomic>

// A single value shared between threads where only the value itself matters (no ordering with
// other memory): parameter fields, display values, flags. Plain assignment and reading keep
// the call sites readable while every access stays well defined and lock-free.
template <typename T>
class RelaxedAtomic
{
public:
    static_assert (std::atomic<T>::is_always_lock_free, "shared values must be lock-free");

    constexpr RelaxedAtomic (T initial = T {}) noexcept : value (initial) {}

    RelaxedAtomic (const RelaxedAtomic&) = delete;
    RelaxedAtomic& operator= (const RelaxedAtomic&) = delete;

    RelaxedAtomic& operator= (T newValue) noexcept
    {
        store (newValue);
        return *this;
    }

    operator T() const noexcept { return load(); }

    T load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (T newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }

private:
    std::atomic<T> value;
};
