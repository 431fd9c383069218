/*
 * Replaces the C allocation functions, pthread_mutex_lock and pthread_mutex_trylock, and every
 * form of operator new and delete in the test executable, so that each call made on a thread while
 * that thread is armed adds one to its count. The interposed malloc family forwards to glibc's
 * __libc_ entry points, and the lock functions forward to the next definition that dlsym finds, so
 * their behaviour is otherwise unchanged. Operator new counts once on its own and then takes raw
 * memory without passing through the counting malloc. ScopedArm records the totals when it starts
 * and reports the difference, so earlier work on the thread does not show.
 */
#include "support/RealtimeProbe.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Set when a sanitizer runtime is built in; those runtimes intercept malloc and the mutex
// functions themselves, so the interposed definitions below are left out.
#define AMPLIORA_PROBE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define AMPLIORA_PROBE_SANITIZED 1
#endif
#endif

namespace
{
#ifdef AMPLIORA_PROBE_SANITIZED
// Reported by countsLocks and countsMallocCalls, so tests can tell whether those two counts mean
// anything in this build.
constexpr bool interposing = false;
#else
constexpr bool interposing = true;
#endif

// Plain thread-locals of the executable: reading them allocates nothing and takes no lock.
thread_local bool armed = false;
// Running totals since the thread started; they are never reset, and ScopedArm subtracts its
// starting values instead.
thread_local long allocationCount = 0;
thread_local long lockCount = 0;

void noteAllocation() noexcept
{
    // Only armed threads count; calls made before arming, after disarming or on other threads
    // leave the totals unchanged.
    if (armed)
        ++allocationCount;
}
} // namespace

#ifndef AMPLIORA_PROBE_SANITIZED
extern "C"
{
    // glibc's own entry points, so the interposed functions below can forward without recursion.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t size) noexcept
    {
        noteAllocation();
        // Forwards to glibc's own entry point rather than to the symbol malloc, which would
        // resolve back to this function and recurse.
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (block, size);
    }

    void* memalign (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        // Served by the same glibc memalign entry point as memalign.
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        // Rejects alignments below pointer size or not a power of two before counting, so a
        // refused request is not counted; for example, 24 fails because 24 & 23 is 16.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        noteAllocation();
        void* block = __libc_memalign (alignment, size);
        // On failure *result is left untouched and ENOMEM is returned, since posix_memalign
        // reports errors by its return value.
        if (block == nullptr)
            return ENOMEM;
        *result = block;
        return 0;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
    {
        using LockFunction = int (*) (pthread_mutex_t*);
        // The next pthread_mutex_lock in symbol order, looked up on first use and cached; threads
        // racing here at worst both look it up and store the same pointer.
        static std::atomic<LockFunction> next { nullptr };
        auto forward = next.load (std::memory_order_relaxed);
        if (forward == nullptr)
        {
            forward = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
            next.store (forward, std::memory_order_relaxed);
        }
        // Counted before forwarding, so a call that blocks on a contended mutex is counted all the
        // same.
        if (armed)
            ++lockCount;
        return forward (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
    {
        using LockFunction = int (*) (pthread_mutex_t*);
        static std::atomic<LockFunction> next { nullptr };
        auto forward = next.load (std::memory_order_relaxed);
        if (forward == nullptr)
        {
            forward = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_trylock"));
            next.store (forward, std::memory_order_relaxed);
        }
        // A trylock counts as a lock even when it fails and returns without taking the mutex.
        if (armed)
            ++lockCount;
        return forward (mutex);
    }
}
#endif

namespace
{
// The raw allocator behind operator new: glibc's directly when malloc itself is interposed, so
// one new counts once.
void* rawAllocate (size_t size) noexcept
{
#ifndef AMPLIORA_PROBE_SANITIZED
    return __libc_malloc (size);
#else
    return std::malloc (size);
#endif
}

void* rawAllocateAligned (size_t size, size_t alignment) noexcept
{
#ifndef AMPLIORA_PROBE_SANITIZED
    return __libc_memalign (alignment, size);
#else
    void* block = nullptr;
    // posix_memalign needs at least pointer-size alignment, so smaller requests such as 4 are
    // raised to sizeof (void*).
    const size_t atLeastPointer = alignment < sizeof (void*) ? sizeof (void*) : alignment;
    return posix_memalign (&block, atLeastPointer, size) == 0 ? block : nullptr;
#endif
}

void* allocateOrThrow (size_t size)
{
    noteAllocation();
    // A zero-byte new must still return a distinct non-null block, so a request for 0 bytes
    // becomes a request for 1.
    if (void* block = rawAllocate (size == 0 ? 1 : size))
        return block;
    // The plain and aligned forms of new report failure by throwing; the nothrow forms below
    // return null instead.
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (size_t size, std::align_val_t alignment)
{
    noteAllocation();
    if (void* block = rawAllocateAligned (size == 0 ? 1 : size, static_cast<size_t> (alignment)))
        return block;
    throw std::bad_alloc();
}

void* allocateOrNull (size_t size) noexcept
{
    noteAllocation();
    return rawAllocate (size == 0 ? 1 : size);
}

void* allocateAlignedOrNull (size_t size, std::align_val_t alignment) noexcept
{
    noteAllocation();
    return rawAllocateAligned (size == 0 ? 1 : size, static_cast<size_t> (alignment));
}
} // namespace

void* operator new (size_t size) { return allocateOrThrow (size); }
void* operator new[] (size_t size) { return allocateOrThrow (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new (size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}
void* operator new[] (size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}
void* operator new (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedOrNull (size, alignment);
}
void* operator new[] (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedOrNull (size, alignment);
}

// Every form, the sized and aligned ones included, releases with free, because every block above
// comes from the malloc or memalign families.
void operator delete (void* block) noexcept { std::free (block); }
void operator delete[] (void* block) noexcept { std::free (block); }
void operator delete (void* block, size_t) noexcept { std::free (block); }
void operator delete[] (void* block, size_t) noexcept { std::free (block); }
void operator delete (void* block, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete[] (void* block, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete (void* block, size_t, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, size_t, std::align_val_t) noexcept { std::free (block); }
void operator delete (void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free (block); }
void operator delete[] (void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free (block); }

namespace realtime_probe
{
bool countsLocks() noexcept { return interposing; }
bool countsMallocCalls() noexcept { return interposing; }

ScopedArm::ScopedArm() noexcept
{
    // The starting totals are taken before arming, so taking the snapshot counts nothing.
    start = { allocationCount, lockCount };
    armed = true;
}

// Disarming stops counting for the whole thread.
ScopedArm::~ScopedArm() { armed = false; }

Counts ScopedArm::counts() const noexcept
{
    // The difference from the starting totals; for example, 12 allocations before the arm and 15
    // now give 3.
    return { allocationCount - start.allocations, lockCount - start.locks };
}
} // namespace realtime_probe
