/*
 * Wraps the one typeface to size, measure and paint text. Tracking is a fraction of the height,
 * applied through the font's extra kerning factor. draw measures with widthOf, places the text by
 * justification and cap height, and paints a dark copy 1 px lower before the coloured one.
 * drawCentred passes a zero-size rectangle, so its point serves as both horizontal and vertical
 * centre.
 */
#include "Lettering.h"

namespace artwork
{
Lettering::Lettering (juce::Typeface::Ptr typefaceToUse) : typeface (std::move (typefaceToUse)) {}

juce::Font Lettering::font (float height, float tracking) const
{
    return juce::Font (typeface).withHeight (height).withExtraKerningFactor (tracking);
}

float Lettering::widthOf (const juce::String& text, float height, float tracking) const
{
    // Tracking also follows the last letter; it is not part of the visible width.
    return font (height, tracking).getStringWidthFloat (text) - tracking * height;
}

void Lettering::draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      juce::Justification justification, float height, float tracking,
                      juce::Colour colour) const
{
    const auto f = font (height, tracking);
    const auto width = widthOf (text, height, tracking);

    // Centred vertically on the capital height, so labels in capitals sit on their mark.
    juce::GlyphArrangement capital;
    // The cap height is the distance from the baseline up to the top of an "H"; that top has
    // negative y, hence the minus.
    capital.addLineOfText (f, "H", 0.0f, 0.0f);
    const auto capHeight = -capital.getBoundingBox (0, 1, true).getY();

    auto x = area.getX();
    // Centring and right alignment use the visible width. Any other justification starts at the
    // area's left edge.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x = area.getCentreX() - width * 0.5f;
    else if (justification.testFlags (juce::Justification::right))
        x = area.getRight() - width;

    // Default: the baseline goes half a cap height below the centre, e.g. capHeight 14 at centre y
    // 100 gives baseline 107. Top puts the cap tops on the top edge, and bottom puts the baseline
    // on the bottom edge.
    auto baseline = area.getCentreY() + capHeight * 0.5f;
    if (justification.testFlags (juce::Justification::top))
        baseline = area.getY() + capHeight;
    else if (justification.testFlags (juce::Justification::bottom))
        baseline = area.getBottom();

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (f, text, x, baseline);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    glyphs.draw (g, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (colour);
    glyphs.draw (g);
}

void Lettering::drawCentred (juce::Graphics& g, const juce::String& text, juce::Point<float> centre,
                             float height, float tracking, juce::Colour colour) const
{
    draw (g, text, juce::Rectangle<float>().withCentre (centre), juce::Justification::centred, height, tracking,
          colour);
}
} // namespace artwork
