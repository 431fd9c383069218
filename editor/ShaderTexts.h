#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The GLSL texts compiled into the plug-in, in the older style (attribute, varying,
// gl_FragColor, no version line); the program set-up translates them for the context.
namespace ShaderTexts
{
struct Text
{
    const char* name;
    const char* data;
    int size;

    juce::String text() const { return juce::String::fromUTF8 (data, size); }
};

constexpr int numImagingModes = 6;

const Text& displayVertex();
// The imaging fragment shaders, at their imaging mode's position.
const std::array<Text, numImagingModes>& imagingFragments();
const Text& spectrumFragment();
const Text& widthFragment();
} // namespace ShaderTexts
