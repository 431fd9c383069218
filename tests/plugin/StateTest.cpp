/*
 * Tests how the processor saves and restores its state: the XML element the writer produces, the
 * host chunk that wraps it, round trips that must be bit-exact and render the same audio, and how
 * the reader handles partial, misnamed, non-finite, legacy and damaged input. Helpers in the
 * anonymous namespace read and set parameters by id as normalised values. They also capture
 * everything a restore can change in a StateSnapshot and compare snapshots bit by bit, so a single
 * rounding difference fails. EngineTestAccess exposes the engine's published equaliser gains for
 * comparison. The editor tests at the end use EditorFixture's `processor` and `openEditor` to
 * check that restored heights reach an open or a later editor.
 */
#include "editor/EditorTestSupport.h"
#include "engine/AmplioraProAudioProcessor.h"
#include "support/DamagedStates.h"
#include "support/EngineTestAccess.h"
#include "support/LegacyRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{
using Processor = AmplioraProAudioProcessor;

constexpr juce::uint32 xmlChunkMagic = 0x21324356; // copyXmlToBinary's header word

// Copying the bits lets EXPECT_EQ tell -0 from 0 and compare two NaNs with the same pattern as
// equal, which a float comparison would not.
juce::uint32 bitsOf (float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// The id must be one of the table's: the result is dereferenced whatever jassert does.
juce::RangedAudioParameter& parameter (const Processor& processor, const juce::String& id)
{
    auto* found = processor.apvts.getParameter (id);
    jassert (found != nullptr);
    return *found;
}

// getValue is the parameter's 0..1 normalised value, not its value in the plain range.
float normalised (const Processor& processor, const juce::String& id) { return parameter (processor, id).getValue(); }

// Goes through setValueNotifyingHost, so listeners react as they would to a host change.
void setNormalised (Processor& processor, const juce::String& id, float value)
{
    parameter (processor, id).setValueNotifyingHost (value);
}

// Table order is the index order of StateSnapshot::values and, as the first test checks, the order
// of the writer's parameter attributes.
std::vector<juce::String> parameterIds()
{
    std::vector<juce::String> ids;
    for (const auto& definition : parameterTable())
        ids.push_back (definition.id);
    return ids;
}

// Everything a restore can change, compared as a whole.
struct StateSnapshot
{
    std::vector<float> values; // normalised, in parameter order
    int uiHeight = 0;
    int currentProgram = 0;
    juce::String currentName;
    bool stateRestored = false;
};

StateSnapshot snapshotOf (const Processor& processor)
{
    StateSnapshot snapshot;
    for (const auto& id : parameterIds())
        snapshot.values.push_back (normalised (processor, id));
    snapshot.uiHeight = processor.uiHeight;
    snapshot.currentProgram = processor.currentProgram;
    snapshot.currentName = processor.currentName;
    snapshot.stateRestored = processor.stateRestored;
    return snapshot;
}

// Metadata is compared first, then each value by its bits, with a message naming the parameter
// that differs.
void expectSnapshot (const StateSnapshot& actual, const StateSnapshot& expected)
{
    EXPECT_EQ (actual.uiHeight, expected.uiHeight);
    EXPECT_EQ (actual.currentProgram, expected.currentProgram);
    EXPECT_EQ (actual.currentName, expected.currentName);
    EXPECT_EQ (actual.stateRestored, expected.stateRestored);

    const auto ids = parameterIds();
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ (bitsOf (actual.values[i]), bitsOf (expected.values[i]))
            << ids[i] << ": " << actual.values[i] << " instead of " << expected.values[i];
}

// Linear search. An id not in the table gives ids.size(), so valueIn's at() throws instead of
// reading past the end.
size_t indexOf (const juce::String& id)
{
    const auto ids = parameterIds();
    return (size_t) std::distance (ids.begin(), std::find (ids.begin(), ids.end(), id));
}

// Mutable overload, used to edit an expected snapshot before comparing.
float& valueIn (StateSnapshot& snapshot, const juce::String& id) { return snapshot.values.at (indexOf (id)); }
float valueIn (const StateSnapshot& snapshot, const juce::String& id) { return snapshot.values.at (indexOf (id)); }

// Random values for every parameter and non-default fields.
void giveDistinctState (Processor& processor, juce::int64 seed)
{
    // The same seed gives the same values, so two processors seeded alike start identical.
    juce::Random random (seed);
    for (const auto& id : parameterIds())
        setNormalised (processor, id, random.nextFloat());
    // These differ from a new instance's 0, -1 and "default", so a restore that skips a field
    // shows in the snapshot.
    processor.uiHeight = 700;
    processor.currentProgram = 7;
    // Quotes, an ampersand and angle brackets make the writer and reader escape and unescape the
    // name.
    processor.currentName = "Wide & \"bright\" <mix>";
}

// Uses JUCE's own copyXmlToBinary, so an edited element reaches the reader in the same form as a
// host chunk.
juce::MemoryBlock wrap (const juce::XmlElement& xml)
{
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (xml, chunk);
    return chunk;
}

// The writer replaces the tag passed in; the first test checks this.
juce::XmlElement stateXmlOf (const Processor& processor)
{
    juce::XmlElement xml ("save");
    processor.writeStateXml (xml);
    return xml;
}

void restore (Processor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

// An ASSERT failure in a void helper returns only from the helper; callers that loop check
// HasFatalFailure themselves.
void expectAllParametersFinite (const Processor& processor)
{
    for (const auto& id : parameterIds())
    {
        const float value = normalised (processor, id);
        ASSERT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << id << " = " << value;
    }
}

// Only the first bins() entries of the published gain table are compared.
std::vector<float> equaliserGains (const Processor& processor)
{
    EngineTestAccess access (*processor.engine);
    const auto& tables = access.publishedEqualiser();
    return { tables.gain.begin(), tables.gain.begin() + access.bins() };
}

// Renders deterministic noise through a prepared processor.
std::vector<float> render (Processor& processor, int numBlocks)
{
    // Each call prepares the processor again at 44.1 kHz, and the fixed seed 99 gives every
    // processor the same input. The output holds each block's left then right channel, so 24
    // blocks give 24 × 2 × 512 = 24576 samples.
    constexpr int blockSize = 512;
    processor.prepareToPlay (44100.0, blockSize);
    juce::Random random (99);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> output;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);
        processor.processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.insert (output.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + blockSize);
    }
    return output;
}
} // namespace

TEST (ProcessorState, NewInstanceWritesDefaultsInOrder)
{
    Processor processor;
    const auto xml = stateXmlOf (processor);

    EXPECT_EQ (xml.getTagName(), "AMPLIORA_3.0.0"); // the caller's tag is replaced
    EXPECT_EQ (xml.getNumChildElements(), 0);
    EXPECT_TRUE (xml.getAllSubText().isEmpty());
    // Three metadata attributes come first, then one per parameter.
    ASSERT_EQ (xml.getNumAttributes(), 3 + numParameters);

    EXPECT_EQ (xml.getAttributeName (0), "uiHeight");
    EXPECT_EQ (xml.getAttributeValue (0), "0");
    EXPECT_EQ (xml.getAttributeName (1), "currentProgram");
    EXPECT_EQ (xml.getAttributeValue (1), "-1");
    EXPECT_EQ (xml.getAttributeName (2), "currentName");
    EXPECT_EQ (xml.getAttributeValue (2), "default");

    const auto& table = parameterTable();
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& definition = table[(size_t) i];
        const auto text = xml.getAttributeValue (3 + i);
        EXPECT_EQ (xml.getAttributeName (3 + i), definition.id);

        // JUCE's double text of the normalised default.
        const float expected = (definition.defaultValue - definition.minimum) / (definition.maximum - definition.minimum);
        // A throwaway element produces the text JUCE writes for that double, so the expected text
        // is not written by hand.
        juce::XmlElement reference ("r");
        reference.setAttribute ("v", (double) expected);
        EXPECT_EQ (text, reference.getAttributeValue (0)) << definition.id;
        // The text must also parse back to exactly the float that was normalised.
        EXPECT_EQ (bitsOf ((float) text.getDoubleValue()), bitsOf (expected)) << definition.id;
    }
    EXPECT_EQ (xml.getAttributeValue (3 + numParameters - 1), "0.125"); // "numEQ", last
}

TEST (ProcessorState, ValuesAreStoredNormalised)
{
    Processor processor;
    processor.setParameterValue ("parAlgo", 2.0f);
    processor.setParameterValue ("parImaging", 4.0f);
    processor.setParameterValue ("numEQ", 5.0f);
    const auto xml = stateXmlOf (processor);

    // 2/3 has no exact decimal text, so the comparison is made as float. 0.25 and 0.3125 (5 / 16)
    // are exact as doubles.
    EXPECT_EQ ((float) xml.getDoubleAttribute ("parAlgo"), 2.0f / 3.0f);
    EXPECT_EQ (xml.getDoubleAttribute ("parImaging"), 0.25);
    EXPECT_EQ (xml.getDoubleAttribute ("numEQ"), 0.3125);
}

TEST (ProcessorState, HostChunkIsTheWrappedStateXml)
{
    Processor processor;
    giveDistinctState (processor, 1);

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    // More than the 8 header bytes: the header word and a length.
    ASSERT_GT (chunk.getSize(), 8u);
    // The header word is the first little-endian 32-bit word.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (chunk.getData()), xmlChunkMagic);
    const auto unwrapped = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (unwrapped, nullptr);
    const auto written = stateXmlOf (processor);
    // False means ignoreOrderOfAttributes is off, so the attribute order must match as well.
    EXPECT_TRUE (unwrapped->isEquivalentTo (&written, false));
}

TEST (ProcessorState, RoundTripIsBitExactAndRendersTheSame)
{
    Processor source;
    giveDistinctState (source, 2);
    // Values whose text needs every digit, and the ends of the range.
    setNormalised (source, "eqX4", 0.1f);
    // The largest float below 1, whose text needs every digit to round-trip.
    setNormalised (source, "eqY4", std::nextafter (1.0f, 0.0f));
    // Tiny, but not zero.
    setNormalised (source, "eqX5", 1.0e-30f);
    setNormalised (source, "eqY5", 0.0f);
    setNormalised (source, "parSizzle", 1.0f);
    // Audible output, so that the rendering comparison below means something.
    setNormalised (source, "parActive", 1.0f);
    setNormalised (source, "parGain", 0.5f);

    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    Processor restored;
    restore (restored, chunk);

    auto expected = snapshotOf (source);
    // The source was never restored, so its flag is false. The restored processor must report
    // true.
    expected.stateRestored = true;
    expectSnapshot (snapshotOf (restored), expected);
    // Equal parameters are not enough: the gain tables derived from them must match too.
    EXPECT_EQ (equaliserGains (restored), equaliserGains (source));

    const auto sourceAudio = render (source, 24);
    const auto restoredAudio = render (restored, 24);
    EXPECT_TRUE (std::any_of (sourceAudio.begin(), sourceAudio.end(), [] (float x) { return x != 0.0f; }));
    // Identical audio shows that all the DSP state the parameters drive was rebuilt the same way.
    EXPECT_EQ (restoredAudio, sourceAudio);
}

// States that differ only in the x of one point: the engine must follow the restored curve,
// not keep the one it held.
TEST (ProcessorState, RestoreThatMovesOnlyAnXRebuildsTheEqualiser)
{
    // Three points in use (numEQ 3/16). Only eqX2 varies between the two states.
    const auto stateWithThirdPointAt = [] (float x)
    {
        Processor processor;
        setNormalised (processor, "numEQ", 3.0f / 16.0f);
        setNormalised (processor, "eqY2", 0.1f);
        setNormalised (processor, "eqX2", x);
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk;
    };
    const auto stateA = stateWithThirdPointAt (0.3f);
    const auto stateB = stateWithThirdPointAt (0.6f);

    // Restored straight from B into a fresh processor, as the reference curve.
    Processor fromB;
    restore (fromB, stateB);
    Processor target;
    restore (target, stateA);
    // Precondition: if the two curves did not differ, the final check would prove nothing.
    ASSERT_NE (equaliserGains (target), equaliserGains (fromB));

    // Restoring B over A must rebuild the curve even though only one x moved.
    restore (target, stateB);
    EXPECT_EQ (equaliserGains (target), equaliserGains (fromB));
}

// The reader's cases: how the element differs from a complete state and what is restored.
TEST (ProcessorState, ReaderCases)
{
    Processor sourceProcessor;
    giveDistinctState (sourceProcessor, 3);
    const auto sourceXml = stateXmlOf (sourceProcessor);
    // What a full restore of sourceXml must give, with the flag raised.
    auto source = snapshotOf (sourceProcessor);
    source.stateRestored = true;

    // Another seed and other metadata, so any field the reader leaves alone differs from the
    // source.
    const auto prepareTarget = [] (Processor& target)
    {
        giveDistinctState (target, 4);
        target.uiHeight = 444;
        target.currentProgram = 2;
        target.currentName = "before";
    };
    Processor reference;
    prepareTarget (reference);
    const auto before = snapshotOf (reference);

    // Keeps the value and changes only the attribute's name.
    const auto renameAttribute = [] (juce::XmlElement& xml, const juce::String& from, const juce::String& to)
    {
        const auto value = xml.getStringAttribute (from);
        xml.removeAttribute (from);
        xml.setAttribute (to, value);
    };

    struct Case
    {
        const char* description;
        std::function<void (juce::XmlElement&)> edit;
        // With an expect function, the expected result is the source edited by it. With null, the
        // target must stay exactly as `before`.
        std::function<void (StateSnapshot&)> expect; // applied to `source`; none: nothing restored
    };

    // The cases show the reader's rules. A lower-case tag is accepted, while another version's tag
    // or an element with no attributes restores nothing. A missing currentName gives "" and a
    // missing currentProgram gives 0. A missing or zero uiHeight gives 0 while the rest still
    // applies. Parameters whose attribute is missing or differs in case keep the target's own
    // values.
    const std::vector<Case> cases {
        { "complete state", [] (juce::XmlElement&) {}, [] (StateSnapshot&) {} },
        { "tag of another version", [] (juce::XmlElement& x) { x.setTagName ("AMPLIORA_2.0.0"); }, nullptr },
        { "tag in lower case", [] (juce::XmlElement& x) { x.setTagName ("ampliora_3.0.0"); },
          [] (StateSnapshot&) {} },
        { "right tag, no attributes", [] (juce::XmlElement& x) { x.removeAllAttributes(); }, nullptr },
        { "no currentName", [] (juce::XmlElement& x) { x.removeAttribute ("currentName"); },
          [] (StateSnapshot& s) { s.currentName = ""; } },
        { "no currentProgram", [] (juce::XmlElement& x) { x.removeAttribute ("currentProgram"); },
          [] (StateSnapshot& s) { s.currentProgram = 0; } },
        { "no uiHeight: the rest still applies", [] (juce::XmlElement& x) { x.removeAttribute ("uiHeight"); },
          [] (StateSnapshot& s) { s.uiHeight = 0; } },
        { "uiHeight 0: the rest still applies", [] (juce::XmlElement& x) { x.setAttribute ("uiHeight", 0); },
          [] (StateSnapshot& s) { s.uiHeight = 0; } },
        { "parameter attributes missing",
          [] (juce::XmlElement& x)
          {
              x.removeAttribute ("parGain");
              x.removeAttribute ("eqY7");
              x.removeAttribute ("numEQ");
          },
          [&before] (StateSnapshot& s)
          {
              for (const auto* id : { "parGain", "eqY7", "numEQ" })
                  valueIn (s, id) = valueIn (before, id);
          } },
        { "attribute names differing in case",
          [&renameAttribute] (juce::XmlElement& x)
          {
              renameAttribute (x, "parGain", "pargain");
              renameAttribute (x, "eqX3", "EqX3");
              renameAttribute (x, "numEQ", "numEq");
          },
          [&before] (StateSnapshot& s)
          {
              for (const auto* id : { "parGain", "eqX3", "numEQ" })
                  valueIn (s, id) = valueIn (before, id);
          } },
        { "only a name",
          [] (juce::XmlElement& x)
          {
              x.removeAllAttributes();
              x.setAttribute ("currentName", "named");
          },
          [&before] (StateSnapshot& s)
          {
              s.values = before.values;
              s.uiHeight = 0;
              s.currentProgram = 0;
              s.currentName = "named";
          } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.description);
        // A copy, so each case edits the untouched source XML.
        auto xml = sourceXml;
        testCase.edit (xml);

        auto expected = before;
        if (testCase.expect != nullptr)
        {
            expected = source;
            testCase.expect (expected);
        }

        {
            // The same element is read twice: wrapped through setStateInformation, and directly
            // through readStateXml. Both must give the same result.
            SCOPED_TRACE ("host chunk");
            Processor target;
            prepareTarget (target);
            restore (target, wrap (xml));
            expectSnapshot (snapshotOf (target), expected);
        }
        {
            SCOPED_TRACE ("element, as a program file gives it");
            Processor target;
            prepareTarget (target);
            target.readStateXml (&xml);
            expectSnapshot (snapshotOf (target), expected);
        }
    }

    Processor target;
    prepareTarget (target);
    // A null element changes nothing.
    target.readStateXml (nullptr);
    expectSnapshot (snapshotOf (target), before);
}

TEST (ProcessorState, DataThatIsNotAStateRestoresNothing)
{
    Processor source;
    giveDistinctState (source, 5);
    juce::MemoryBlock valid;
    source.getStateInformation (valid);

    // Writes each word little-endian and then the text without a terminator.
    const auto bytes = [] (std::initializer_list<juce::uint32> words, const char* text = "")
    {
        juce::MemoryBlock block;
        for (auto word : words)
        {
            const auto littleEndian = juce::ByteOrder::swapIfBigEndian (word);
            block.append (&littleEndian, sizeof littleEndian);
        }
        block.append (text, std::strlen (text));
        return block;
    };
    // The first `size` bytes of the valid chunk.
    const auto truncated = [&valid] (size_t size) { return juce::MemoryBlock (valid.getData(), size); };

    juce::MemoryBlock garbage (100);
    juce::Random random (6);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());
    // Makes sure the random data cannot begin with the header word by chance.
    garbage[0] = 0x11; // not the chunk header

    juce::MemoryBlock unwrappedText;
    // The XML text and terminator without the 8-byte header.
    unwrappedText.append (valid.begin() + 8, valid.getSize() - 8);

    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "100 bytes of garbage", garbage },
        { "empty", {} },
        { "header word only", bytes ({ xmlChunkMagic }) },
        { "header with no text", bytes ({ xmlChunkMagic, 0 }) },
        { "header with a negative length", bytes ({ xmlChunkMagic, 0xfffffff0u }, "<AMPLIORA_3.0.0 uiHeight=\"9\"/>") },
        { "header with text that is not XML", bytes ({ xmlChunkMagic, 12 }, "not xml at all") },
        { "state XML without the header", unwrappedText },
        { "cut after the header", truncated (9) },
        { "cut in half", truncated (valid.getSize() / 2) },
        { "cut before the closing bracket", truncated (valid.getSize() - 2) },
    };

    for (const auto& [description, chunk] : cases)
    {
        SCOPED_TRACE (description);
        Processor target;
        giveDistinctState (target, 7);
        const auto before = snapshotOf (target);
        const auto gainsBefore = equaliserGains (target);

        restore (target, chunk);
        expectSnapshot (snapshotOf (target), before);
        EXPECT_EQ (equaliserGains (target), gainsBefore);
    }

    Processor target;
    const auto before = snapshotOf (target);
    // Null data is ignored whether the size given is zero or not.
    target.setStateInformation (nullptr, 0);
    target.setStateInformation (nullptr, 100);
    expectSnapshot (snapshotOf (target), before);
}

// A wrapped state XML that happens to have a legacy record's size is still a state XML.
TEST (ProcessorState, HostChunkOfLegacySizeIsReadAsXml)
{
    // The legacy record's size, and that size plus a 4-byte prefix.
    for (const int size : { LegacyRecord::size, LegacyRecord::size + 4 })
    {
        SCOPED_TRACE (size);
        Processor source;
        giveDistinctState (source, 8);
        // An empty name gives the smallest chunk, which must then be padded up to the size.
        source.currentName = juce::String();
        juce::MemoryBlock chunk;
        source.getStateInformation (chunk);
        ASSERT_LT ((int) chunk.getSize(), size);

        // The name is padded with one-byte characters by the number of bytes missing. The next
        // assert checks that the chunk reaches the size exactly.
        source.currentName = juce::String::repeatedString ("n", size - (int) chunk.getSize());
        source.getStateInformation (chunk);
        ASSERT_EQ ((int) chunk.getSize(), size);

        Processor target;
        // The chunk matches a legacy size, yet it must be read as XML and restore everything.
        restore (target, chunk);
        auto expected = snapshotOf (source);
        expected.stateRestored = true;
        expectSnapshot (snapshotOf (target), expected);
    }
}

TEST (ProcessorState, LegacyRecord)
{
    // Stored fields by the parameter they feed; for "eqY" the stored level.
    std::map<juce::String, float> stored { { "parActive", 0.25f }, { "parStereoWidth", 0.75f },
                                           { "parPunch", 0.125f }, { "parSizzle", 0.375f },
                                           { "parShape", 0.625f }, { "parGain", 0.875f },
                                           { "numEQ", 5.0f / 16.0f }, { "parEQGain", 0.2f } };
    // The five points in use span the whole axis (out of order), so the rebuilt equaliser
    // table is complete and comparable; the unused ones carry values too.
    const float pointsInUse[] = { 1.0f, 0.0f, 0.5f, 0.25f, 0.75f };
    for (int i = 0; i < 16; ++i)
    {
        // The unused points hold 0.05 × (16 - i), for example 0.55 for i = 5 and 0.05 for i = 15.
        // The levels hold 0.03 × i.
        stored[ParameterIds::eqX (i)] = i < 5 ? pointsInUse[i] : 0.05f * (float) (16 - i);
        stored[ParameterIds::eqY (i)] = 0.03f * (float) i;
    }

    LegacyRecord record;
    for (const auto& [id, value] : stored)
        record.set (id, value);
    // 0.9 stored where the reader does not look would show up in a parameter if it were read.
    record.setFloatAt (200, 0.9f).setFloatAt (LegacyRecord::size - 4, 0.9f); // the unread tail

    // A stored level becomes the parameter 1 - level, for example 0.3 giving 0.7. Parameters the
    // record does not hold become 0.
    const auto expectedValue = [&stored] (const juce::String& id)
    {
        const auto field = stored.find (id);
        if (field == stored.end())
            return 0.0f; // "parInfo", "parAlgo", "parImaging"
        return id.startsWith ("eqY") ? 1.0f - field->second : field->second;
    };

    // The equaliser the record's points give.
    Processor reference;
    for (const auto& id : parameterIds())
        setNormalised (reference, id, expectedValue (id));
    // The reference builds its curve directly from the expected values.
    reference.updateEqualiser();

    struct Case
    {
        juce::MemoryBlock chunk;
        bool flagBefore;
    };
    // Each case comes with and without a 4-byte prefix, and with the flag either raised or not.
    const std::vector<Case> cases { { record.chunk(), false },
                                    { record.chunk(), true },
                                    { record.chunkWithPrefix (0x64636261), false },
                                    { record.chunkWithPrefix (0xffffffff), true } };

    for (const auto& [chunk, flagBefore] : cases)
    {
        SCOPED_TRACE (juce::String ((int) chunk.getSize()) + (flagBefore ? " bytes, flag raised" : " bytes"));
        Processor target;
        giveDistinctState (target, 9);
        // Nonzero values, so that the record setting these parameters to 0 is visible.
        setNormalised (target, "parInfo", 1.0f);
        setNormalised (target, "parAlgo", 1.0f);
        setNormalised (target, "parImaging", 0.5f);
        target.uiHeight = 333;
        target.stateRestored = flagBefore;

        // Levels, count and range as in the record, so that only the x positions change: the
        // equaliser must be rebuilt for them whatever the parameter listeners do.
        for (const auto& id : parameterIds())
            if (id.startsWith ("eqY") || id == "numEQ" || id == "parEQGain")
                setNormalised (target, id, expectedValue (id));

        restore (target, chunk);

        for (const auto& id : parameterIds())
            EXPECT_EQ (bitsOf (normalised (target, id)), bitsOf (expectedValue (id)))
                << id << ": " << normalised (target, id) << " instead of " << expectedValue (id);

        EXPECT_EQ (target.uiHeight, 333); // no editor open
        // A legacy restore leaves the flag, program and name as they were.
        EXPECT_EQ (target.stateRestored, flagBefore);
        EXPECT_EQ (target.currentProgram, 7);
        EXPECT_EQ (target.currentName, "Wide & \"bright\" <mix>");
        EXPECT_EQ (equaliserGains (target), equaliserGains (reference));
    }
}

TEST (ProcessorState, LegacyParameterValueLooksFieldsUp)
{
    LegacyRecord record;
    // Each field holds a value derived from its own offset, for example 0.04 at offset 40, so
    // reading the wrong field gives the wrong value.
    for (const auto& id : parameterIds())
        if (id != "parInfo" && id != "parAlgo" && id != "parImaging")
            record.set (id, 0.001f * (float) LegacyRecord::offsetOf (id));
    const auto chunk = record.chunk();

    for (const auto& id : parameterIds())
    {
        SCOPED_TRACE (id);
        float expected = 0.0f;
        if (id != "parInfo" && id != "parAlgo" && id != "parImaging")
            expected = 0.001f * (float) LegacyRecord::offsetOf (id);
        // Levels come back inverted, as in the reader.
        if (id.startsWith ("eqY"))
            expected = 1.0f - expected;
        EXPECT_EQ (legacyParameterValue (chunk.getData(), id), expected);
    }

    // Every character of "eqX" is removed to find the index, wherever it stands.
    EXPECT_EQ (legacyParameterValue (chunk.getData(), "eqXX2q"), legacyParameterValue (chunk.getData(), "eqX2"));
    EXPECT_EQ (legacyParameterValue (chunk.getData(), "eqYY1q"), legacyParameterValue (chunk.getData(), "eqY1"));
    EXPECT_EQ (legacyParameterValue (chunk.getData(), "unknown"), 0.0f);
    // The id lookup is case-sensitive.
    EXPECT_EQ (legacyParameterValue (chunk.getData(), "NUMEQ"), 0.0f);
    // An index beyond the record reads nothing.
    EXPECT_EQ (legacyParameterValue (chunk.getData(), "eqX100000"), 0.0f);
    EXPECT_EQ (legacyParameterValue (chunk.getData(), "eqY-100"), 0.0f);
}

// Values that are not numbers are dropped; finite values out of range end at the range's ends.
TEST (ProcessorState, NonFiniteValuesAreIgnoredAndOthersClamped)
{
    Processor sourceProcessor;
    giveDistinctState (sourceProcessor, 10);
    auto xml = stateXmlOf (sourceProcessor);
    auto expected = snapshotOf (sourceProcessor);
    expected.stateRestored = true;

    Processor target;
    giveDistinctState (target, 11);
    const auto before = snapshotOf (target);

    // Each of these texts parses to NaN or infinity, since 1e999 overflows a double, so each
    // parameter keeps the target's value.
    const std::vector<std::pair<const char*, const char*>> ignored {
        { "parGain", "nan" }, { "parPunch", "NaN" }, { "parSizzle", "inf" },
        { "parShape", "-inf" }, { "eqX5", "1e999" }, { "numEQ", "-1e999" },
    };
    // Finite values outside 0..1 end at the nearer end; even -1e-300 becomes 0.
    const std::vector<std::tuple<const char*, const char*, float>> clamped {
        { "parStereoWidth", "5", 1.0f }, { "eqY2", "-3", 0.0f }, { "eqX9", "1e300", 1.0f },
        { "parImaging", "1.5", 1.0f },   { "eqY9", "-1e-300", 0.0f },
    };
    for (const auto& [id, text] : ignored)
    {
        xml.setAttribute (id, text);
        valueIn (expected, id) = valueIn (before, id);
    }
    for (const auto& [id, text, value] : clamped)
    {
        xml.setAttribute (id, text);
        valueIn (expected, id) = value;
    }

    // What the host is told, for a value beyond the range.
    struct Recorder : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float value) override { values.push_back (value); }
        void parameterGestureChanged (int, bool) override {}
        std::vector<float> values;
    } recorder;
    parameter (target, "parStereoWidth").addListener (&recorder);

    restore (target, wrap (xml));
    expectSnapshot (snapshotOf (target), expected);
    // Exactly one notification, carrying the clamped 1.0 rather than 5.
    EXPECT_EQ (recorder.values, std::vector<float> { 1.0f });
    parameter (target, "parStereoWidth").removeListener (&recorder);

    for (const float gain : equaliserGains (target))
        ASSERT_TRUE (std::isfinite (gain));
}

TEST (ProcessorState, NonFiniteLegacyFieldsAreIgnoredAndOthersClamped)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    LegacyRecord record;
    for (const auto& id : parameterIds())
        if (id != "parInfo" && id != "parAlgo" && id != "parImaging")
            record.set (id, 0.5f);
    // Non-finite fields keep the target's previous values; finite ones out of range are clamped
    // below.
    record.set ("parGain", nan).set ("eqX3", inf).set ("eqY4", -inf).set ("numEQ", nan);
    record.set ("parShape", 7.0f).set ("eqY0", 3.0f).set ("eqY1", -1.0f).set ("eqX2", -0.5f);

    Processor target;
    giveDistinctState (target, 12);
    const auto before = snapshotOf (target);
    restore (target, record.chunk());

    for (const auto* id : { "parGain", "eqX3", "eqY4", "numEQ" })
        EXPECT_EQ (normalised (target, id), valueIn (before, id)) << id;
    EXPECT_EQ (normalised (target, "parShape"), 1.0f);
    EXPECT_EQ (normalised (target, "eqY0"), 0.0f); // 1 - 3
    EXPECT_EQ (normalised (target, "eqY1"), 1.0f); // 1 - (-1)
    EXPECT_EQ (normalised (target, "eqX2"), 0.0f);
    // A field already in range passes through unchanged.
    EXPECT_EQ (normalised (target, "parActive"), 0.5f);
    expectAllParametersFinite (target);
}

// Damaged states of every kind: no crash, and every parameter keeps a value in range.
TEST (ProcessorState, DamagedStatesLeaveEveryParameterInRange)
{
    Processor source;
    giveDistinctState (source, 13);
    juce::MemoryBlock validChunk;
    source.getStateInformation (validChunk);

    Processor target;
    // Seeded, so the same 3000 chunks are produced on every run.
    DamagedStates damagedStates (validChunk, 14);

    // One target takes every restore in turn, so whatever a damaged state leaves behind carries
    // over into the next.
    for (int iteration = 0; iteration < 3000; ++iteration)
    {
        restore (target, damagedStates.next());
        expectAllParametersFinite (target);
        // Stops at the first out-of-range parameter and reports which iteration caused it.
        if (testing::Test::HasFatalFailure())
            FAIL() << "after damaged state " << iteration;
    }

    for (const float gain : equaliserGains (target))
        ASSERT_TRUE (std::isfinite (gain));
    // Even after all that damage, rendering must produce only finite samples.
    const auto audio = render (target, 16);
    EXPECT_TRUE (std::all_of (audio.begin(), audio.end(), [] (float x) { return std::isfinite (x); }));
}

// ---- an open editor follows the restored height

namespace
{
class StateWithEditorTest : public EditorFixture
{
protected:
    // Truncates height × 1024/1248, for example 700 gives 574 and 800 gives 656.
    static int widthFor (int height) { return (int) ((float) height * (1024.0f / 1248.0f)); }

    juce::MemoryBlock stateWithHeight (int height)
    {
        Processor source;
        // The seed depends on the height, so each state's other values differ too.
        giveDistinctState (source, 30 + height);
        source.uiHeight = height;
        juce::MemoryBlock chunk;
        source.getStateInformation (chunk);
        return chunk;
    }
};
} // namespace

TEST_F (StateWithEditorTest, RestoreResizesTheOpenEditor)
{
    const auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->aspectRatio, 1024.0f / 1248.0f);

    juce::MemoryBlock garbage (100);
    juce::Random (31).fillBitsRandomly (garbage.getData(), garbage.getSize());
    garbage[0] = 0x11;

    struct Case
    {
        const char* description;
        juce::MemoryBlock chunk;
        int width, height;
    };
    // The cases run in order on one editor. Garbage and height 0 keep the 700 left by the previous
    // case, and a legacy record sets 420 by 512. 624 gives exactly 512 (624 × 1024/1248).
    const std::vector<Case> cases {
        { "height 624", stateWithHeight (624), 512, 624 },
        { "height 1248", stateWithHeight (1248), 1024, 1248 },
        { "height 700", stateWithHeight (700), widthFor (700), 700 },
        { "garbage: sized from the height held", garbage, widthFor (700), 700 },
        { "height 0: the size stays", stateWithHeight (0), widthFor (700), 700 },
        { "legacy record", LegacyRecord().set ("parGain", 0.25f).chunk(), 420, 512 },
        { "height 800", stateWithHeight (800), widthFor (800), 800 },
        { "legacy record with prefix", LegacyRecord().chunkWithPrefix (7), 420, 512 },
    };

    for (const auto& [description, chunk, width, height] : cases)
    {
        SCOPED_TRACE (description);
        restore (*processor, chunk);
        EXPECT_EQ (editor->getWidth(), width);
        EXPECT_EQ (editor->getHeight(), height);
    }
}

TEST_F (StateWithEditorTest, HeightZeroStillAppliesTheRestOfTheState)
{
    const auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    // Sizes the editor to 800 and lowers the flag, so the later restore must raise it again.
    restore (*processor, stateWithHeight (800));
    processor->stateRestored = false;

    Processor source;
    giveDistinctState (source, 32);
    source.uiHeight = 0;
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    restore (*processor, chunk);

    auto expected = snapshotOf (source);
    expected.stateRestored = true;
    expectSnapshot (snapshotOf (*processor), expected);
    // The stored 0 leaves the editor's size alone while the rest of the state applies.
    EXPECT_EQ (editor->getWidth(), widthFor (800));
    EXPECT_EQ (editor->getHeight(), 800);
}

TEST_F (StateWithEditorTest, LegacyRecordSetsTheHeightOnlyWithAnEditorOpen)
{
    const auto record = LegacyRecord().set ("parGain", 0.25f).chunk();

    // With no editor open, a legacy record leaves uiHeight alone.
    processor->uiHeight = 900;
    restore (*processor, record);
    EXPECT_EQ (processor->uiHeight, 900);

    for (const bool flag : { false, true })
    {
        const auto editor = openEditor();
        ASSERT_NE (editor, nullptr);
        processor->uiHeight = 900;
        processor->stateRestored = flag;

        // With an editor open, the height becomes 512 whichever way the flag stands, and the flag
        // is left untouched.
        restore (*processor, record);

        EXPECT_EQ (processor->uiHeight, 512);
        EXPECT_EQ (editor->getWidth(), 420);
        EXPECT_EQ (editor->getHeight(), 512);
        EXPECT_EQ (processor->stateRestored, flag);
        EXPECT_EQ (normalised (*processor, "parGain"), 0.25f);
    }
}

// A state restored while no editor is open gives the next editor its size; a stored 0 means
// none, and the editor opens at its default size.
TEST_F (StateWithEditorTest, NextEditorOpensAtTheRestoredHeight)
{
    // Restored while no editor is open; the editor opened next takes this height.
    restore (*processor, stateWithHeight (800));
    {
        const auto editor = openEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getHeight(), 800);
        EXPECT_EQ (editor->getWidth(), widthFor (800));
    }

    restore (*processor, stateWithHeight (0));
    EXPECT_EQ (processor->uiHeight, 0);
    const auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    // The default size 624 by 512 after a stored 0.
    EXPECT_EQ (editor->getHeight(), 624);
    EXPECT_EQ (editor->getWidth(), 512);
}
