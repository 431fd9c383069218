/*
 * Reads latency from the VST3 component's IAudioProcessor interface. findComponent gets the
 * IComponent through JUCE's extensions visitor and leaves it null for any other format.
 * queryVst3Latency then queries the processor interface from that component.
 */
#include "Vst3LatencyQuery.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

namespace ampliora::host
{
namespace
{
Steinberg::Vst::IComponent* findComponent (const juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    Visitor visitor;
    instance.getExtensions (visitor);
    return visitor.component;
}
} // namespace

std::optional<int> queryVst3Latency (const juce::AudioPluginInstance& instance)
{
    auto* component = findComponent (instance);
    if (component == nullptr)
        return std::nullopt;

    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    // A successful queryInterface adds a reference, which the release below drops once the latency
    // is read; a failure yields nothing.
    if (component->queryInterface (Steinberg::Vst::IAudioProcessor_iid,
                                   reinterpret_cast<void**> (&processor)) != Steinberg::kResultOk ||
        processor == nullptr)
        return std::nullopt;

    const auto latency = static_cast<int> (processor->getLatencySamples());
    processor->release();
    return latency;
}

} // namespace ampliora::host
