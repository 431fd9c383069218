/*
 * Asks a VST2 effect directly whether it accepts a one-in, one-out layout. findAEffect reaches the
 * raw effect pointer through JUCE's extensions visitor. makeArrangement turns each channel set
 * into a speaker arrangement, using the four set types arrangementType knows. queryVst2Layout
 * sends both arrangements through the effect's dispatcher. When no effect or no arrangement is
 * found, the result is an empty optional instead of an answer.
 */
#include "Vst2LayoutQuery.h"

namespace Vst2
{
struct AEffect;
#include <pluginterfaces/vst2.x/aeffectx.h>
} // namespace Vst2

namespace ampliora::host
{
namespace
{
AEffect* findAEffect (const juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        // Only a VST client sets the pointer; any other format leaves it null.
        void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }
        AEffect* effect = nullptr;
    };

    Visitor visitor;
    instance.getExtensions (visitor);
    return visitor.effect;
}

// The speaker-arrangement constants are deprecated declarations, so that warning is silenced
// around their use.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
std::optional<int> arrangementType (const juce::AudioChannelSet& set)
{
    if (set.isDisabled())
        return Vst2::kSpeakerArrEmpty;
    if (set == juce::AudioChannelSet::mono())
        return Vst2::kSpeakerArrMono;
    if (set == juce::AudioChannelSet::stereo())
        return Vst2::kSpeakerArrStereo;
    if (set == juce::AudioChannelSet::create5point1())
        return Vst2::kSpeakerArr51;
    // Any other set, such as quadraphonic, has no arrangement here.
    return std::nullopt;
}
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

// The shim's arrangement holds eight speakers inline; larger sets have no arrangement here.
std::optional<Vst2::VstSpeakerArrangement> makeArrangement (const juce::AudioChannelSet& set)
{
    const auto type = arrangementType (set);
    if (!type.has_value() || set.size() > 8)
        return std::nullopt;

    // Value-initialised so the inline speaker entries start zeroed.
    Vst2::VstSpeakerArrangement arrangement{};
    arrangement.type = *type;
    arrangement.numChannels = set.size();
    return arrangement;
}
} // namespace

std::optional<bool> queryVst2Layout (juce::AudioPluginInstance& instance,
                                     const juce::AudioProcessor::BusesLayout& layout)
{
    auto* effect = reinterpret_cast<Vst2::AEffect*> (findAEffect (instance));
    // A layout with more than one bus on either side cannot be expressed in this call.
    if (effect == nullptr || layout.inputBuses.size() > 1 || layout.outputBuses.size() > 1)
        return std::nullopt;

    const auto input = makeArrangement (layout.getMainInputChannelSet());
    const auto output = makeArrangement (layout.getMainOutputChannelSet());
    if (!input.has_value() || !output.has_value())
        return std::nullopt;

    // Local copies, because the dispatcher takes non-const pointers.
    auto in = *input;
    auto out = *output;
    // The input arrangement goes in the integer value argument cast to pointer width, and the
    // output in the pointer argument. A nonzero result means accepted.
    const auto result = effect->dispatcher (effect, Vst2::effSetSpeakerArrangement, 0,
                                            reinterpret_cast<Vst2::VstIntPtr> (&in), &out, 0.0f);
    return result != 0;
}

} // namespace ampliora::host
