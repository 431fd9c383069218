#pragma once

// The tests' way to see where the processor's equaliser rebuilds ran.

#include "engine/AmplioraProAudioProcessor.h"

#include <cstdint>

class ProcessorTestAccess
{
public:
    explicit ProcessorTestAccess (const AmplioraProAudioProcessor& processorToOpen)
        : processor (processorToOpen)
    {
    }

    // Rebuilds at the start of processed blocks, on the audio thread.
    uint32_t blockRebuilds() const { return processor.equaliserRebuilds.blockRebuilds(); }
    // Rebuilds on the threads that asked for them (editor, state restores, preparation).
    uint32_t requesterRebuilds() const { return processor.equaliserRebuilds.requesterRebuilds(); }

private:
    const AmplioraProAudioProcessor& processor;
};
