#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ampliora::host
{
// The plug-in's own parameter IDs in index order: the order in which both wrappers present them.
// VST2 carries no parameter IDs, so this list is how the host finds "parGain" in a VST2 module.
const juce::StringArray& amplioraParameterIds();

// The VST3 parameter ID that JUCE's VST3 wrapper derives from a plug-in parameter ID: the string
// hash with the top bit cleared.
juce::String vst3ParameterIdFor (const juce::String& pluginParameterId);

// The ID under which the host addresses a parameter: the VST3 parameter ID, or the VST2 index.
juce::String hostParameterId (const juce::AudioProcessorParameter& parameter);

// Looks a parameter up by, in this order: the host's parameter ID (VST3 ID, VST2 index), the
// plug-in's parameter ID, the parameter name. nullptr when nothing matches.
juce::AudioProcessorParameter* findHostedParameter (const juce::AudioPluginInstance& instance,
                                                    const juce::String& key);

} // namespace ampliora::host
