#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace ampliora::host
{
// Asks a VST2 module directly (effSetSpeakerArrangement) whether it accepts a layout of one
// input and one output bus. JUCE's VST2 host only compares channel counts, so its own answer
// says nothing about the module. An accepted layout becomes the module's current one; the
// host's next prepareToPlay sends the host's layout again.
// Returns nothing when the instance is not a VST2 or the layout has no VST2 arrangement.
std::optional<bool> queryVst2Layout (juce::AudioPluginInstance& instance,
                                     const juce::AudioProcessor::BusesLayout& layout);

} // namespace ampliora::host
