// Saving and restoring the processor's state: the state XML (host chunk and program files) and
// the fixed-size legacy record.

#include "editor/AmplioraProAudioProcessorEditor.h"
#include "engine/AmplioraProAudioProcessor.h"

#include <cmath>
#include <cstring>

namespace
{
const juce::String stateTag { "AMPLIORA_3.0.0" };

constexpr int legacyRecordSize = 2724;
constexpr int legacyPrefixSize = 4;
constexpr int legacyEditorHeight = 512;

// First word of every chunk that juce::AudioProcessor::copyXmlToBinary writes, little-endian.
// JUCE keeps the constant inside its implementation file.
constexpr juce::uint32 xmlChunkMagic = 0x21324356;

// A chunk of a legacy record's size can still be a wrapped state XML (a long program name
// gets it there); the header tells them apart.
bool startsWithXmlChunkHeader (const void* data, int sizeInBytes) noexcept
{
    return sizeInBytes >= 4 && juce::ByteOrder::littleEndianInt (data) == xmlChunkMagic;
}

template <typename Function>
void forEachParameterWithId (const juce::AudioProcessor& processor, Function&& function)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            function (*withId);
}

// Applies a stored normalised value. A value that is not a number is dropped, so a damaged
// state cannot put NaN or infinity into a parameter; finite values are clamped to 0..1 as the
// parameter itself would, which also keeps the host's notification in range.
void applyStoredValue (juce::AudioProcessorParameterWithID& parameter, double stored)
{
    if (! std::isfinite (stored))
        return;

    parameter.setValueNotifyingHost ((float) juce::jlimit (0.0, 1.0, stored));
}

AmplioraProAudioProcessorEditor* openEditor (const juce::AudioProcessor& processor)
{
    return dynamic_cast<AmplioraProAudioProcessorEditor*> (processor.getActiveEditor());
}

void resizeEditor (AmplioraProAudioProcessorEditor& editor, int height)
{
    editor.setSize ((int) ((float) height * editor.aspectRatio), height);
}

float legacyFloatAt (const void* record, int offset) noexcept
{
    const auto bits = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (record, offset));
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

// Offset of an equaliser point's field: the index is what remains of the ID once the
// characters of the prefix are removed. -1 when the field would lie outside the record.
int legacyPointOffset (const juce::String& parameterID, const char* prefix, int firstOffset) noexcept
{
    const auto index = (juce::int64) parameterID.removeCharacters (prefix).getIntValue();
    const auto offset = firstOffset + 8 * index;
    return offset >= 0 && offset + 4 <= legacyRecordSize ? (int) offset : -1;
}
} // namespace

void AmplioraProAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (stateTag);
    writeStateXml (xml);
    copyXmlToBinary (xml, destData);
}

void AmplioraProAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const int size = data != nullptr ? sizeInBytes : 0;

    if (! startsWithXmlChunkHeader (data, size))
    {
        if (size == legacyRecordSize)
        {
            loadLegacyState (data);
            return;
        }

        if (size == legacyRecordSize + legacyPrefixSize)
        {
            loadLegacyState (juce::addBytesToPointer (data, legacyPrefixSize));
            return;
        }
    }

    const auto xml = getXmlFromBinary (data, size);
    readStateXml (xml.get());

    // A height of 0 means none was stored: the open editor keeps its size.
    if (const int height = uiHeight; height > 0)
        if (auto* editor = openEditor (*this))
            resizeEditor (*editor, height);
}

void AmplioraProAudioProcessor::writeStateXml (juce::XmlElement& xml) const
{
    xml.setTagName (stateTag);
    xml.setAttribute ("uiHeight", uiHeight.load());
    xml.setAttribute ("currentProgram", currentProgram.load());
    xml.setAttribute ("currentName", currentName.get());

    forEachParameterWithId (*this, [&xml] (const juce::AudioProcessorParameterWithID& parameter)
                            { xml.setAttribute (parameter.paramID, (double) parameter.getValue()); });
}

void AmplioraProAudioProcessor::readStateXml (const juce::XmlElement* xml)
{
    // The tag is matched ignoring case, as XmlElement::hasTagName does (without its debug
    // assertion on a case mismatch).
    if (xml == nullptr || xml->getNumAttributes() < 1 || ! xml->getTagName().equalsIgnoreCase (stateTag))
        return;

    // A stored height of 0 is still a state: everything else is applied as well.
    uiHeight = xml->getIntAttribute ("uiHeight", 0);
    currentProgram = xml->getIntAttribute ("currentProgram", 0);
    currentName = xml->getStringAttribute ("currentName");

    {
        const EqualiserRebuilds::ScopedBatch batch (equaliserRebuilds);
        forEachParameterWithId (*this,
                                [xml] (juce::AudioProcessorParameterWithID& parameter)
                                {
                                    const double current = parameter.getValue();
                                    const double stored = xml->getDoubleAttribute (parameter.paramID, current);
                                    applyStoredValue (parameter, stored);
                                });
    }

    // One rebuild for the whole state, whatever the engine held before.
    updateEqualiser();
    stateRestored = true;
}

void AmplioraProAudioProcessor::loadLegacyState (const void* record)
{
    {
        const EqualiserRebuilds::ScopedBatch batch (equaliserRebuilds);
        forEachParameterWithId (*this,
                                [record] (juce::AudioProcessorParameterWithID& parameter)
                                { applyStoredValue (parameter, legacyParameterValue (record, parameter.paramID)); });
    }

    if (auto* editor = openEditor (*this))
    {
        uiHeight = legacyEditorHeight;
        resizeEditor (*editor, legacyEditorHeight);
    }

    // One rebuild for the whole record.
    updateEqualiser();
}

float legacyParameterValue (const void* record, const juce::String& parameterID)
{
    namespace P = ParameterIds;

    if (parameterID == P::active)
        return legacyFloatAt (record, 0);
    if (parameterID == P::gain)
        return legacyFloatAt (record, 20);
    if (parameterID == P::stereoWidth)
        return legacyFloatAt (record, 4);
    if (parameterID == P::punch)
        return legacyFloatAt (record, 8);
    if (parameterID == P::sizzle)
        return legacyFloatAt (record, 12);
    if (parameterID == P::shape)
        return legacyFloatAt (record, 16);
    if (parameterID == P::eqGain)
        return legacyFloatAt (record, 156);

    if (parameterID.contains ("eqX"))
    {
        const int offset = legacyPointOffset (parameterID, "eqX", 28);
        return offset >= 0 ? legacyFloatAt (record, offset) : 0.0f;
    }

    if (parameterID.contains ("eqY"))
    {
        // The record stores levels with 0 at the bottom; the parameter has 0 at the top.
        const int offset = legacyPointOffset (parameterID, "eqY", 32);
        return offset >= 0 ? 1.0f - legacyFloatAt (record, offset) : 0.0f;
    }

    if (parameterID == P::numEq)
        return legacyFloatAt (record, 24);

    return 0.0f;
}
