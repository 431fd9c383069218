/*
 * Publishes the equaliser tables through a triple buffer: the writer copies into its own slot and
 * swaps that slot into the shared index with a flag, which the reader checks before swapping.
 */
#include "engine/EqualiserTables.h"

#include <algorithm>

EqualiserTables::EqualiserTables() noexcept
{
    workingCopy.gain.fill (1.0f);
    workingCopy.index.fill (0.0f);
    slots.fill (workingCopy);
}

void EqualiserTables::publish() noexcept
{
    slots[(size_t) writeSlot] = workingCopy;
    // The flag bit 4 sits above slots 0..2; masking it off leaves the writer the slot that was
    // shared before.
    writeSlot = sharedSlot.exchange (writeSlot | newDataFlag, std::memory_order_acq_rel) & ~newDataFlag;
}

const EqualiserTables::Tables& EqualiserTables::acquire() noexcept
{
    if ((sharedSlot.load (std::memory_order_relaxed) & newDataFlag) != 0)
        readSlot = sharedSlot.exchange (readSlot, std::memory_order_acq_rel) & ~newDataFlag;
    return slots[(size_t) readSlot];
}

void EqualiserTables::resetEntries (int from, int to) noexcept
{
    from = std::clamp (from, 0, maxBins);
    to = std::clamp (to, from, maxBins);
    std::fill (workingCopy.gain.begin() + from, workingCopy.gain.begin() + to, 1.0f);
    std::fill (workingCopy.index.begin() + from, workingCopy.index.begin() + to, 0.0f);
    publish();
}
