#pragma once

#include "engine/RelaxedAtomic.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

// Where and when the equaliser tables are rebuilt. One rebuild runs at a time and publishes
// whole tables; the audio thread never waits for one and never builds for another thread:
//  - a change made on the editor's thread is built there at once;
//  - a thread that applies many values at once (a state, a legacy record, the initial values)
//    skips its own requests and builds once at its end;
//  - every other change (host automation, on whichever thread the host runs each block) is
//    left to the start of the next processed block, which builds once for all of them.
class EqualiserRebuilds
{
public:
    using ThreadId = juce::Thread::ThreadID;

    // The build itself: reads the point parameters and hands the engine its new tables.
    explicit EqualiserRebuilds (std::function<void()> buildTables);

    // Any thread but the audio thread: builds at once, after a rebuild already under way.
    void buildNow();

    // A parameter change's request, on the thread that made it.
    void request();

    // Audio thread, at the start of every block: notes the thread and, for a processed block,
    // builds once for the requests left to it, unless another thread is building (then the
    // next block does).
    void startBlock (bool processed) noexcept;

    // The thread on which the editor changes parameters (the message thread).
    void setEditorThread (ThreadId thread) noexcept { editorThread = thread; }

    // While it lives, the constructing thread's requests are skipped: it applies many values and
    // builds once afterwards.
    class ScopedBatch
    {
    public:
        explicit ScopedBatch (EqualiserRebuilds& owner) noexcept;
        ~ScopedBatch();
        ScopedBatch (const ScopedBatch&) = delete;
        ScopedBatch& operator= (const ScopedBatch&) = delete;

    private:
        EqualiserRebuilds& rebuilds;
        bool marked = false;
    };

    // How many rebuilds ran at the start of a block, and on the requesting threads.
    uint32_t blockRebuilds() const noexcept { return blockRebuildCount; }
    uint32_t requesterRebuilds() const noexcept { return requesterRebuildCount; }

private:
    const std::function<void()> build;

    std::mutex requesters;             // threads other than the audio thread queue here
    std::atomic<bool> building { false }; // the one rebuild under way, the audio thread's included
    std::atomic<bool> blockRequest { false };

    RelaxedAtomic<ThreadId> blockThread { nullptr };  // the thread of the latest block
    RelaxedAtomic<ThreadId> editorThread { nullptr };
    std::atomic<ThreadId> batchThread { nullptr };

    RelaxedAtomic<uint32_t> blockRebuildCount { 0 };
    RelaxedAtomic<uint32_t> requesterRebuildCount { 0 };
};
