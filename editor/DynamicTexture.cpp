/*
 * Turns one display spectrum into a red brightness row and uploads it into an OpenGL texture, and
 * supplies the spectrum tint for each imaging mode. The image is made on the first successful load
 * and kept; each load rewrites row 0 only, so the rows allocated cleared stay transparent black.
 * spectrumRed lifts quiet bins: 0.01 gives 0.01^0.2 ≈ 0.398, times 1.5 ≈ 0.597, stored as 152;
 * every value from (2/3)^5 ≈ 0.132 up saturates at 255.
 */
#include "editor/DynamicTexture.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int imageRows = 4;
}

const std::array<juce::Colour, 6>& spectrumColours()
{
    static const std::array<juce::Colour, 6> colours { juce::Colour (255, 64, 16),   juce::Colour (16, 64, 255),
                                                       juce::Colour (64, 150, 64),   juce::Colour (120, 120, 120),
                                                       juce::Colour (220, 90, 220), juce::Colour (150, 150, 100) };
    return colours;
}

juce::uint8 spectrumRed (float value) noexcept
{
    // A bin that is not a positive number (silence, or a damaged value) shows dark.
    if (!(value > 0.0f))
        return 0;
    // Adding 0.5 before the cast truncates to the nearest step: a full level of 1.0 gives 255.5,
    // stored as 255.
    return (juce::uint8) (std::min (1.5f * std::pow (value, 0.2f), 1.0f) * 255.5f);
}

DynamicTexture::~DynamicTexture() { image = {}; }

bool DynamicTexture::loadSpectrum (juce::OpenGLTexture& target,
                                   const SpectralStereoEngine::DisplaySpectrum* spectrum)
{
    if (spectrum == nullptr || !juce::OpenGLHelpers::isContextActive())
        return false;

    // Allocated lazily, cleared, so the rows never written stay transparent.
    if (image.isNull())
        image = juce::Image (juce::Image::ARGB, SpectralStereoEngine::displaySize, imageRows, true);
    // An allocation that yields no image leaves the texture untouched.
    if (image.isNull())
        return false;

    {
        // Write access covers row 0 alone; the braces end it before the upload reads the image.
        const juce::Image::BitmapData pixels (image, 0, 0, SpectralStereoEngine::displaySize, 1,
                                              juce::Image::BitmapData::writeOnly);
        for (int i = 0; i < SpectralStereoEngine::displaySize; ++i)
            pixels.setPixelColour (i, 0,
                                   juce::Colour (spectrumRed ((*spectrum)[(size_t) i]), (juce::uint8) 0,
                                                 (juce::uint8) 0, (juce::uint8) 255));
    }

    target.loadImage (image);
    return true;
}
