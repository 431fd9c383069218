#pragma once

#include "engine/SpectralStereoEngine.h"

#include <juce_opengl/juce_opengl.h>

#include <array>

// A source of texture content.
struct DemoTexture
{
    virtual ~DemoTexture() = default;
};

// The spectrum image behind the equaliser: 512 x 4 ARGB, the spectrum's brightness as red in
// row 0, rows 1 to 3 transparent black. Made by the first upload and reused for every frame.
struct DynamicTexture : DemoTexture
{
    ~DynamicTexture() override;

    // Converts the spectrum into row 0 and uploads the image into the texture (render thread,
    // context active). False when nothing was loaded: no spectrum, no context, no image.
    bool loadSpectrum (juce::OpenGLTexture& target, const SpectralStereoEngine::DisplaySpectrum* spectrum);

    juce::Image image;
};

// The stored red of one display value: min(1.5 x^0.2, 1) on 0..255, so quiet bins still show.
juce::uint8 spectrumRed (float value) noexcept;

// The spectrum's tint for each imaging mode.
const std::array<juce::Colour, 6>& spectrumColours();
