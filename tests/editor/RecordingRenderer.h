#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace editortest
{
// JUCE's software renderer that also notes every filled shape (lines, strokes and ellipses all
// end as filled paths) with the colour it was filled in, and every font height set.
class RecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Fill
    {
        juce::Rectangle<float> bounds;
        juce::Colour colour;
    };

    explicit RecordingRenderer (const juce::Image& target)
        : juce::LowLevelGraphicsSoftwareRenderer (target)
    {
    }

    void setFill (const juce::FillType& fill) override
    {
        currentColour = fill.colour;
        juce::LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
    {
        fills.push_back ({path.getBoundsTransformed (transform), currentColour});
        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
    }

    void setFont (const juce::Font& font) override
    {
        fontHeights.push_back (font.getHeight());
        juce::LowLevelGraphicsSoftwareRenderer::setFont (font);
    }

    std::vector<Fill> fills;
    std::vector<float> fontHeights;

private:
    juce::Colour currentColour;
};
} // namespace editortest
