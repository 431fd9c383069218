#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace ampliora::host
{
// Asks a VST3 module's audio processor for its latency (IAudioProcessor::getLatencySamples).
// JUCE's VST3 host reads the latency just before it activates the module, and a JUCE plug-in
// learns its rate-dependent latency only in that activation, so the host's own figure lags one
// prepare behind until the module's asynchronous restart message arrives.
// Returns nothing when the instance is not a VST3.
std::optional<int> queryVst3Latency (const juce::AudioPluginInstance& instance);

} // namespace ampliora::host
