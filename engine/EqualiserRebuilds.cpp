#include "engine/EqualiserRebuilds.h"

#include <thread>
#include <utility>

EqualiserRebuilds::EqualiserRebuilds (std::function<void()> buildTables)
    : build (std::move (buildTables))
{
}

void EqualiserRebuilds::buildNow()
{
    const std::scoped_lock queue (requesters);

    // Only the audio thread can hold the flag here, for one rebuild at most.
    while (building.exchange (true, std::memory_order_acquire))
        std::this_thread::yield();

    build();
    requesterRebuildCount = requesterRebuildCount + 1;
    building.store (false, std::memory_order_release);
}

void EqualiserRebuilds::request()
{
    const auto self = juce::Thread::getCurrentThreadId();

    if (self == batchThread.load())
        return;

    // The editor's thread builds its own changes, unless it also runs the blocks (an offline
    // render): there, as on every other thread, the next block builds once for all requests.
    if (self == editorThread.load() && self != blockThread.load())
        buildNow();
    else
        blockRequest.store (true, std::memory_order_release);
}

void EqualiserRebuilds::startBlock (bool processed) noexcept
{
    blockThread = juce::Thread::getCurrentThreadId();

    // A bypassed block reads no table: the requests wait for a processed one.
    if (! processed || ! blockRequest.load (std::memory_order_relaxed))
        return;

    if (building.exchange (true, std::memory_order_acquire))
        return;

    // Cleared before the parameters are read: a request made meanwhile stays for the next block.
    if (blockRequest.exchange (false, std::memory_order_acq_rel))
    {
        build();
        blockRebuildCount = blockRebuildCount + 1;
    }
    building.store (false, std::memory_order_release);
}

EqualiserRebuilds::ScopedBatch::ScopedBatch (EqualiserRebuilds& owner) noexcept
    : rebuilds (owner)
{
    // A second batch at the same time on another thread keeps the usual requests.
    ThreadId none = nullptr;
    marked = rebuilds.batchThread.compare_exchange_strong (none, juce::Thread::getCurrentThreadId());
}

EqualiserRebuilds::ScopedBatch::~ScopedBatch()
{
    if (marked)
        rebuilds.batchThread.store (nullptr);
}
