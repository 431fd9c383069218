#pragma once

#include <array>
#include <atomic>

// The equaliser's gain table and bin index table, as the audio thread reads them. A rebuild
// (on any thread, the audio thread included) writes a private working copy and publishes it
// through a triple buffer: frames always see one complete pair of tables, the audio thread
// never waits, and nothing allocates after construction. One writer at a time: callers
// serialise their rebuilds (the processor does so without the audio thread ever waiting).
class EqualiserTables
{
public:
    static constexpr int maxBins = 4096;

    struct Tables
    {
        std::array<float, maxBins> gain;
        std::array<float, maxBins> index;
    };

    EqualiserTables() noexcept;

    // The writer's working copy: holds the latest tables, to be changed in place.
    Tables& working() noexcept { return workingCopy; }
    const Tables& working() const noexcept { return workingCopy; }

    // Copies the working copy into a spare slot and makes it the newest published one.
    void publish() noexcept;

    // Audio thread: the newest published tables; valid until the next call.
    const Tables& acquire() noexcept;

    // Resets entries [from, to) of the working copy (unity gain, index 0) and publishes; used
    // when the number of bins grows, so bins that no curve has reached yet pass unchanged.
    void resetEntries (int from, int to) noexcept;

private:
    static constexpr int newDataFlag = 4;

    Tables workingCopy;
    std::array<Tables, 3> slots;
    int writeSlot = 0;
    int readSlot = 1;
    std::atomic<int> sharedSlot { 2 };
};
