#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// All lettering of the artwork, in the one typeface the plug-in embeds.
class Lettering
{
public:
    explicit Lettering (juce::Typeface::Ptr typefaceToUse);

    juce::Font font (float height, float tracking = 0.0f) const;

    float widthOf (const juce::String& text, float height, float tracking = 0.0f) const;

    // Printed text with a faint dark edge below it, so it reads on light and dark parts alike.
    void draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
               juce::Justification justification, float height, float tracking, juce::Colour colour) const;

    // Draws the text with its optical centre on the given point.
    void drawCentred (juce::Graphics& g, const juce::String& text, juce::Point<float> centre, float height,
                      float tracking, juce::Colour colour) const;

private:
    juce::Typeface::Ptr typeface;
};
} // namespace artwork
