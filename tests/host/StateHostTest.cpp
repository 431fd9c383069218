// Saving and restoring through the built modules as a host does it: a saved state brings a fresh
// instance to the same parameters and the same sound, legacy records pass the wrappers intact, and
// damaged states never leave a parameter that is not a number.

#include "HostTestSupport.h"
#include "support/DamagedStates.h"
#include "support/LegacyRecord.h"

#include <cmath>
#include <cstring>

namespace ampliora::hosttest
{
namespace
{
// The plug-in's own chunk inside the state a JUCE host keeps for a module, and a host state
// around any chunk. VST3: the element "VST3PluginState", whose "IComponent" child holds the
// component state in base64 (the plug-in's chunk, then the wrapper's private data). VST2: an
// "FBCh" chunk set, a 160-byte header with the chunk size big-endian at byte 156.
class HostStateCodec
{
public:
    explicit HostStateCodec (host::PluginHost& host) : vst2 (host::isVst2 (host.instance()))
    {
        const auto genuine = host.getState();

        if (vst2)
        {
            if (genuine.getSize() < vst2HeaderSize || std::memcmp (genuine.begin() + 8, "FBCh", 4) != 0)
                throw std::runtime_error ("unexpected VST2 host state");
            vst2Header = juce::MemoryBlock (genuine.getData(), vst2HeaderSize);
            chunk = juce::MemoryBlock (genuine.begin() + vst2HeaderSize, genuine.getSize() - vst2HeaderSize);
        }
        else
        {
            const auto xml = juce::AudioProcessor::getXmlFromBinary (genuine.getData(), (int) genuine.getSize());
            auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
            juce::MemoryBlock componentState;
            if (component == nullptr || ! componentState.fromBase64Encoding (component->getAllSubText())
                || componentState.getSize() < 9)
                throw std::runtime_error ("unexpected VST3 host state");

            // The plug-in's chunk is the wrapped state XML: header, text, terminator.
            const auto chunkSize = 9 + (size_t) juce::ByteOrder::littleEndianInt (componentState.begin() + 4);
            chunk = juce::MemoryBlock (componentState.getData(), chunkSize);
            vst3PrivateData = juce::MemoryBlock (componentState.begin() + chunkSize, componentState.getSize() - chunkSize);
            if (auto* controller = xml->getChildByName ("IEditController"))
                vst3ControllerState = std::make_unique<juce::XmlElement> (*controller);
        }
    }

    // The plug-in's chunk in the state the host gave when this codec was made.
    const juce::MemoryBlock& pluginChunk() const noexcept { return chunk; }

    juce::MemoryBlock hostState (const juce::MemoryBlock& pluginState) const
    {
        juce::MemoryBlock state;

        if (vst2)
        {
            state = vst2Header;
            const auto size = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) pluginState.getSize());
            state.copyFrom (&size, 156, sizeof size);
            state.append (pluginState.getData(), pluginState.getSize());
            return state;
        }

        auto componentState = pluginState;
        componentState.append (vst3PrivateData.getData(), vst3PrivateData.getSize());
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
        if (vst3ControllerState != nullptr)
            xml.addChildElement (new juce::XmlElement (*vst3ControllerState));
        juce::AudioProcessor::copyXmlToBinary (xml, state);
        return state;
    }

private:
    static constexpr size_t vst2HeaderSize = 160;

    bool vst2;
    juce::MemoryBlock chunk, vst2Header, vst3PrivateData;
    std::unique_ptr<juce::XmlElement> vst3ControllerState;
};

juce::uint32 bitsOf (float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

float hostValue (const host::PluginHost& host, const juce::String& id)
{
    auto* parameter = host.findParameter (id);
    if (parameter == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return parameter->getValue();
}

class HostChunkTest : public testing::TestWithParam<ModuleFormat>
{
};

// Every parameter, at a random value, comes back bit for bit, and the restored instance saves
// the very same state again.
TEST_P (HostChunkTest, SavedStateRestoresEveryParameterExactly)
{
    const auto source = loadPrepared (GetParam(), 44100.0, 512);
    juce::Random random (21);
    for (const auto& parameter : expectedParameters())
        source->setParameter (parameter.id, random.nextFloat());

    // Audible; "parAlgo" on a whole value, as the module reports it back; an equaliser curve
    // that spans the whole axis, so its table does not depend on the order of the changes.
    source->setParameter ("parActive", 1.0f);
    source->setParameter ("parGain", 0.5f);
    source->setParameter ("parAlgo", 2.0f / 3.0f);
    source->setParameter ("eqX0", 0.0f);
    source->setParameter ("eqX1", 1.0f);
    source->setParameter ("numEQ", 6.0f / 16.0f);
    const auto state = source->getState();

    const auto restored = loadPrepared (GetParam(), 44100.0, 512);
    restored->setState (state);

    int changedFromDefault = 0;
    for (const auto& parameter : expectedParameters())
    {
        const auto value = hostValue (*source, parameter.id);
        EXPECT_EQ (bitsOf (hostValue (*restored, parameter.id)), bitsOf (value))
            << parameter.id << ": " << hostValue (*restored, parameter.id) << " instead of " << value;
        changedFromDefault += value != parameter.normalisedDefault ? 1 : 0;
    }
    EXPECT_GT (changedFromDefault, 35);
    EXPECT_EQ (restored->getState(), state);

    const auto input = makeBurstyNoise (2, 6 * 2048, 3000, 41);
    const auto sourceOutput = source->render (input, 512);
    EXPECT_GT (rms (sourceOutput, 0), 0.01f);
    EXPECT_EQ (countDifferingSamples (restored->render (input, 512), sourceOutput), 0);
}

TEST_P (HostChunkTest, LegacyRecordsPassTheWrapperIntact)
{
    const auto host = loadPrepared (GetParam(), 44100.0, 512);
    host->setParameter ("parAlgo", 1.0f);
    const HostStateCodec codec (*host);

    LegacyRecord record;
    record.set ("parGain", 0.875f).set ("parStereoWidth", 0.75f).set ("numEQ", 0.25f).set ("eqX3", 0.4f);
    record.set ("eqY3", 0.125f).set ("parEQGain", 0.2f);

    for (const auto& chunk : { record.chunk(), record.chunkWithPrefix (0x01020304) })
    {
        SCOPED_TRACE (chunk.getSize());
        host->setState (codec.hostState (chunk));

        EXPECT_EQ (hostValue (*host, "parGain"), 0.875f);
        EXPECT_EQ (hostValue (*host, "parStereoWidth"), 0.75f);
        EXPECT_EQ (hostValue (*host, "numEQ"), 0.25f);
        EXPECT_EQ (hostValue (*host, "eqX3"), 0.4f);
        EXPECT_EQ (hostValue (*host, "eqY3"), 0.875f);
        EXPECT_EQ (hostValue (*host, "parEQGain"), 0.2f);
        EXPECT_EQ (hostValue (*host, "parAlgo"), 0.0f);
        EXPECT_EQ (hostValue (*host, "parActive"), 0.0f);
    }
}

TEST_P (HostChunkTest, DamagedStatesNeverLeaveANonFiniteParameter)
{
    const auto host = loadPrepared (GetParam(), 44100.0, 512);
    juce::Random random (50);
    for (const auto& parameter : expectedParameters())
        host->setParameter (parameter.id, random.nextFloat());

    const HostStateCodec codec (*host);
    DamagedStates damagedStates (codec.pluginChunk(), 51);
    const auto input = makeNoise (2, 512, 0.5f, 52);

    std::vector<const juce::AudioProcessorParameter*> parameters;
    for (const auto& parameter : expectedParameters())
        parameters.push_back (host->findParameter (parameter.id));

    for (int iteration = 0; iteration < 3000; ++iteration)
    {
        host->setState (codec.hostState (damagedStates.next()));

        for (size_t i = 0; i < parameters.size(); ++i)
        {
            const auto value = parameters[i]->getValue();
            ASSERT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f)
                << expectedParameters()[i].id << " = " << value << " after damaged state " << iteration;
        }

        if (iteration % 50 == 0)
        {
            const auto output = host->render (input, 512);
            for (int channel = 0; channel < output.getNumChannels(); ++channel)
                for (int i = 0; i < output.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (output.getSample (channel, i)))
                        << "output after damaged state " << iteration;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Modules, HostChunkTest, testing::ValuesIn (moduleFormats()), formatLabel);

} // namespace
} // namespace ampliora::hosttest
