#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Program files: the state XML as a text file in JUCE's default text format.
namespace ProgramFiles
{
// Program files are a few kilobytes; anything larger was chosen by mistake (a recording, a
// video) and is not read into memory at all.
constexpr juce::int64 maxBytes = 1 << 20;

// The file's root element; none for a file that cannot be read, is empty or larger than
// maxBytes, or is not well-formed XML (a document cut short included).
std::unique_ptr<juce::XmlElement> read (const juce::File& file);

// Writes the element through a temporary file that replaces the target only when every byte
// arrived, so a failed write leaves an existing program as it was. False when it failed.
bool write (const juce::XmlElement& xml, const juce::File& file);
} // namespace ProgramFiles
