#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <map>

// Builds the fixed-size legacy state record the plug-in still reads: little-endian 32-bit
// floats at fixed offsets, everything else zero. The offsets are written out here on their
// own, so tests compare the loader against an independent description of the layout.
class LegacyRecord
{
public:
    static constexpr int size = 2724;

    LegacyRecord() { bytes.setSize ((size_t) size, true); }

    // Stores a field by the ID of the parameter it feeds; for "eqY" points this is the raw
    // stored level (the loader inverts it).
    LegacyRecord& set (const juce::String& parameterId, float stored)
    {
        return setFloatAt (offsetOf (parameterId), stored);
    }

    LegacyRecord& setFloatAt (int offset, float value)
    {
        jassert (offset >= 0 && offset + 4 <= size);
        juce::uint32 bits;
        std::memcpy (&bits, &value, sizeof bits);
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (static_cast<char*> (bytes.getData()) + offset, &littleEndian, sizeof littleEndian);
        return *this;
    }

    // The 2724-byte record, or the 2728-byte form with the given 4-byte prefix before it.
    juce::MemoryBlock chunk() const { return bytes; }

    juce::MemoryBlock chunkWithPrefix (juce::uint32 prefix) const
    {
        juce::MemoryBlock block (&prefix, sizeof prefix);
        block.append (bytes.getData(), bytes.getSize());
        return block;
    }

    static int offsetOf (const juce::String& parameterId)
    {
        static const std::map<juce::String, int> fixed { { "parActive", 0 }, { "parStereoWidth", 4 },
                                                          { "parPunch", 8 },  { "parSizzle", 12 },
                                                          { "parShape", 16 }, { "parGain", 20 },
                                                          { "numEQ", 24 },    { "parEQGain", 156 } };
        if (const auto it = fixed.find (parameterId); it != fixed.end())
            return it->second;

        const int point = parameterId.substring (3).getIntValue();
        if (parameterId.startsWith ("eqX"))
            return 28 + 8 * point;
        if (parameterId.startsWith ("eqY"))
            return 32 + 8 * point;

        jassertfalse; // no field for this parameter
        return -1;
    }

private:
    juce::MemoryBlock bytes;
};
