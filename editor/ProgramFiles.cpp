#include "editor/ProgramFiles.h"

namespace ProgramFiles
{
std::unique_ptr<juce::XmlElement> read (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return {};

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, maxBytes + 1);
    if (data.isEmpty() || (juce::int64) data.getSize() > maxBytes)
        return {};

    // Parsed from text, so the parser reads no other file. A program with half its values is no
    // program: JUCE's parser keeps what it read up to an error, and takes the end of the text
    // inside a tag's attributes for the end of the tag, without an error.
    const auto text = data.toString();
    juce::XmlDocument document (text);
    auto xml = document.getDocumentElement();
    if (document.getLastParseError().isNotEmpty() || !text.trimEnd().endsWithChar ('>'))
        return {};
    return xml;
}

bool write (const juce::XmlElement& xml, const juce::File& file)
{
    juce::MemoryOutputStream text;
    xml.writeTo (text, {});

    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (!out.openedOk() || !out.write (text.getData(), text.getDataSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // A short write (a full disk) can leave the stream's status untouched: check what arrived.
    if (temporary.getFile().getSize() != (juce::int64) text.getDataSize())
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace ProgramFiles
