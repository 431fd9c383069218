/*
 * Produces the damaged chunks, holding only the valid chunk, its XML text, one seeded Random and a
 * call counter. next() rotates through five producers by the counter and passes each result
 * through shortenExponents before returning it.
 */
#pragma once

#include "support/LegacyRecord.h"

#include <juce_core/juce_core.h>

#include <limits>
#include <vector>

// An endless supply of damaged plug-in state chunks, derived from one valid chunk (a wrapped
// state XML): edited XML text, flipped and cut bytes, random data of any size and of the legacy
// record's sizes, and legacy records full of extreme floats. The same seed gives the same chunks.
class DamagedStates
{
public:
    static constexpr juce::uint32 xmlChunkMagic = 0x21324356; // copyXmlToBinary's header word

    DamagedStates (const juce::MemoryBlock& validChunk, juce::int64 seed) : valid (validChunk), random (seed)
    {
        jassert (valid.getSize() > 9);
        // Skips the 8-byte header and drops the trailing zero terminator, hence the size - 9 and
        // the need for more than 9 bytes.
        text = juce::String::fromUTF8 (static_cast<const char*> (valid.getData()) + 8, (int) valid.getSize() - 9);
    }

    juce::MemoryBlock next()
    {
        auto chunk = [this]
        {
            // A fixed rotation by the counter, so every fifth call produces the same kind of
            // chunk.
            switch (counter++ % 5)
            {
                case 0: return wrapText (editedText());
                case 1: return damagedBytes();
                // Any size from 0 to 3999 bytes.
                case 2: return randomBytes (random.nextInt (4000));
                case 3: return legacySizedBytes();
                default: return extremeLegacyRecord();
            }
        }();
        // Applied to every kind, random bytes included.
        shortenExponents (chunk);
        return chunk;
    }

    // The header and terminator that copyXmlToBinary puts around a text, for any text.
    static juce::MemoryBlock wrapText (const juce::String& xmlText)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) xmlChunkMagic);
        // The length counts the terminator, for example 4 for "abc".
        out.writeInt ((int) xmlText.getNumBytesAsUTF8() + 1);
        out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

private:
    // JUCE's number parser accumulates an exponent in an int without a limit: ten or more
    // exponent digits overflow it, which is undefined behaviour (harmless in practice, but fatal
    // under the sanitizers). Such exponents are cut after nine digits.
    static void shortenExponents (juce::MemoryBlock& chunk)
    {
        auto* bytes = static_cast<char*> (chunk.getData());
        const auto size = chunk.getSize();

        for (size_t i = 0; i < size; ++i)
        {
            if (bytes[i] != 'e' && bytes[i] != 'E')
                continue;

            // An optional sign may follow the e.
            auto digit = i + 1;
            if (digit < size && (bytes[digit] == '+' || bytes[digit] == '-'))
                ++digit;

            // Digits after the ninth are overwritten with spaces, so "1e0000000001" keeps nine
            // exponent digits. An 'e' followed by a letter is left unchanged.
            for (int count = 0; digit < size && juce::CharacterFunctions::isDigit (bytes[digit]); ++digit)
                if (++count > 9)
                    bytes[digit] = ' ';
        }
    }

    juce::String editedText()
    {
        static const juce::String alphabet ("0123456789.-+eEnaNifINF<>=\" /x");
        static const juce::StringArray insertions { "nan", "-inf", "1e999", "\"", "=\"", "\"/>",
                                                    "<",   "1e-400", "-0", "999999999999" };
        auto edited = text;

        // One to four edits, stopping early if the text becomes empty.
        for (int edits = 1 + random.nextInt (4); --edits >= 0 && edited.isNotEmpty();)
        {
            const int at = random.nextInt (edited.length());
            // Either replaces one character from the alphabet, deletes 1 to 12 characters, or
            // inserts one of the snippets.
            switch (random.nextInt (3))
            {
                case 0:
                    edited = edited.replaceSection (
                        at, 1, juce::String::charToString (alphabet[random.nextInt (alphabet.length())]));
                    break;
                case 1: edited = edited.replaceSection (at, 1 + random.nextInt (12), {}); break;
                default: edited = edited.replaceSection (at, 0, insertions[random.nextInt (insertions.size())]); break;
            }
        }
        return edited;
    }

    juce::MemoryBlock damagedBytes()
    {
        auto chunk = valid;
        // One to eight bytes are overwritten. Half the time the chunk is then cut to a random
        // length from 0 up to its full size.
        for (int flips = 1 + random.nextInt (8); --flips >= 0;)
            chunk[(size_t) random.nextInt ((int) chunk.getSize())] = (char) random.nextInt (256);
        if (random.nextBool())
            chunk.setSize ((size_t) random.nextInt ((int) chunk.getSize() + 1));
        return chunk;
    }

    juce::MemoryBlock randomBytes (int size)
    {
        juce::MemoryBlock chunk ((size_t) size);
        random.fillBitsRandomly (chunk.getData(), chunk.getSize());
        return chunk;
    }

    juce::MemoryBlock legacySizedBytes()
    {
        auto chunk = randomBytes (random.nextBool() ? LegacyRecord::size : LegacyRecord::size + 4);
        // Half the time the chunk starts with the XML header word, so it looks like a wrapped
        // state.
        if (random.nextBool())
        {
            const auto magic = juce::ByteOrder::swapIfBigEndian (xmlChunkMagic);
            chunk.copyFrom (&magic, 0, sizeof magic);
        }
        return chunk;
    }

    juce::MemoryBlock extremeLegacyRecord()
    {
        static const std::vector<float> values { std::numeric_limits<float>::quiet_NaN(),
                                                 std::numeric_limits<float>::infinity(),
                                                 -std::numeric_limits<float>::infinity(),
                                                 std::numeric_limits<float>::max(),
                                                 -std::numeric_limits<float>::max(),
                                                 std::numeric_limits<float>::denorm_min(),
                                                 -1.0f,
                                                 2.0f,
                                                 0.0f,
                                                 0.5f,
                                                 1.0f };
        LegacyRecord record;
        // The first 160 bytes hold 40 floats, each picked from the extreme values.
        for (int offset = 0; offset < 160; offset += 4)
            record.setFloatAt (offset, values[(size_t) random.nextInt ((int) values.size())]);
        // Half the records get a random 4-byte prefix.
        return random.nextBool() ? record.chunk() : record.chunkWithPrefix ((juce::uint32) random.nextInt());
    }

    juce::MemoryBlock valid;
    juce::String text;
    juce::Random random;
    int counter = 0;
};
