#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours shared by every picture, so the face and the controls drawn over it match.
namespace artwork::palette
{
inline const juce::Colour faceTop { 0xff2a2d33 };
inline const juce::Colour faceBottom { 0xff1c1e22 };
inline const juce::Colour well { 0xff050607 };
inline const juce::Colour wellRim { 0xff0c0d0f };
inline const juce::Colour edgeLight { 0xff4a4f58 };
inline const juce::Colour label { 0xffd6dae0 };
inline const juce::Colour scale { 0xff959ca6 };
// The editor draws its frequency scale in this colour; the face's accents follow it.
inline const juce::Colour accent { 0xffdfab75 };
inline const juce::Colour accentGlow { 0xffffc27a };
inline const juce::Colour metalLight { 0xffe2e5e9 };
inline const juce::Colour metalMid { 0xffaeb3ba };
inline const juce::Colour metalDark { 0xff6c7179 };
inline const juce::Colour capTop { 0xff3f434a };
inline const juce::Colour capBottom { 0xff24272c };
} // namespace artwork::palette
