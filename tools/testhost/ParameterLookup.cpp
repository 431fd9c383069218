/*
 * Resolves a user-supplied key to a parameter of a loaded instance. findHostedParameter first
 * tries the host-side ID. It then maps the plug-in's own ID by format: for VST2 through its
 * position in the fixed list from amplioraParameterIds, for VST3 through the hash from
 * vst3ParameterIdFor. Last it falls back to the displayed name. The list is built once, on first
 * use, in a function-local static and shared from then on.
 */
#include "ParameterLookup.h"

#include "PluginHost.h"

namespace ampliora::host
{
namespace
{
juce::StringArray makeAmplioraParameterIds()
{
    juce::StringArray ids{"parActive", "parInfo",  "parStereoWidth", "parAlgo",   "parPunch",
                          "parSizzle", "parShape", "parGain",        "parEQGain", "parImaging"};

    // Each point adds an X ID then a Y ID after the ten named ones. So eqX0 sits at index 10, eqY0
    // at 11 and eqY15 at 41, and numEQ lands at 42.
    for (int point = 0; point < 16; ++point)
    {
        ids.add ("eqX" + juce::String (point));
        ids.add ("eqY" + juce::String (point));
    }

    ids.add ("numEQ");
    return ids;
}

juce::AudioProcessorParameter*
findIf (const juce::AudioPluginInstance& instance,
        const std::function<bool (const juce::AudioProcessorParameter&)>& matches)
{
    // The first match in the instance's parameter order wins; nullptr means no parameter matched.
    for (auto* parameter : instance.getParameters())
        if (matches (*parameter))
            return parameter;

    return nullptr;
}
} // namespace

const juce::StringArray& amplioraParameterIds()
{
    static const auto ids = makeAmplioraParameterIds();
    return ids;
}

juce::String hostParameterId (const juce::AudioProcessorParameter& parameter)
{
    if (const auto* withId = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        return withId->getParameterID();

    // A parameter without a host ID is keyed by its index as a decimal string, so a key such as
    // "3" can match here.
    return juce::String (parameter.getParameterIndex());
}

juce::String vst3ParameterIdFor (const juce::String& pluginParameterId)
{
    // The unsigned cast and the mask keep the value in 0..2147483647, so the decimal string never
    // carries a minus sign.
    const auto hash = static_cast<juce::uint32> (pluginParameterId.hashCode());
    return juce::String (hash & 0x7fffffffu);
}

juce::AudioProcessorParameter* findHostedParameter (const juce::AudioPluginInstance& instance,
                                                    const juce::String& key)
{
    if (auto* byHostId = findIf (instance, [&] (const auto& p) { return hostParameterId (p) == key; }))
        return byHostId;

    if (isVst2 (instance))
    {
        const auto index = amplioraParameterIds().indexOf (key);
        // A key missing from the list, or an index past the instance's parameter count, falls
        // through to the name match.
        if (index >= 0 && index < instance.getParameters().size())
            return instance.getParameters()[index];
    }
    else
    {
        const auto vst3Id = vst3ParameterIdFor (key);
        if (auto* byVst3Id = findIf (instance, [&] (const auto& p) { return hostParameterId (p) == vst3Id; }))
            return byVst3Id;
    }

    // Names are compared in full, read with a 1024-character limit.
    return findIf (instance, [&] (const auto& p) { return p.getName (1024) == key; });
}

} // namespace ampliora::host
