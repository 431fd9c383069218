/*
 * Draws linear sliders as a stroked track through the middle, plus a thumb picture when the slider
 * is a SnapSlider carrying a valid one. The thumb sits over two offset translucent copies of its
 * box, and the reported thumb radius follows the same picture. Both methods multiply by the shared
 * scale.
 */
#include "editor/SliderLookAndFeel.h"

#include "editor/SnapSlider.h"

namespace
{
// Null for any slider that is not a SnapSlider and for one whose picture is missing or invalid;
// such a slider is drawn as a bare track.
const juce::Image* thumbImageOf (juce::Slider& slider)
{
    if (auto* snapSlider = dynamic_cast<SnapSlider*> (&slider))
        if (snapSlider->thumbImage != nullptr && snapSlider->thumbImage->isValid())
            return snapSlider->thumbImage;

    return nullptr;
}
} // namespace

void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto horizontal = slider.isHorizontal();
    const auto left = (float) x;
    const auto top = (float) y;
    const auto w = (float) width;
    const auto h = (float) height;

    juce::Path track;
    if (horizontal)
    {
        track.startNewSubPath (left, top + h / 2.0f);
        track.lineTo (left + w, top + h / 2.0f);
    }
    else
    {
        // A vertical track runs from the bottom edge up to the top.
        track.startNewSubPath (left + w / 2.0f, top + h);
        track.lineTo (left + w / 2.0f, top);
    }

    g.setColour (slider.findColour (juce::Slider::backgroundColourId, false));
    // Four percent of the slider's cross size and never under one pixel, so a 30-pixel-high
    // horizontal slider gets a 1.2-pixel track.
    const auto thickness = juce::jmax (0.04f * (horizontal ? h : w), 1.0f);
    g.strokePath (track, juce::PathStrokeType (thickness, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));

    const auto* image = thumbImageOf (slider);
    if (image == nullptr)
        return;

    const auto centre = horizontal ? juce::Point<float> (sliderPos, top + h / 2.0f)
                                   : juce::Point<float> (left + w / 2.0f, sliderPos);
    // The thumb box is the picture's size less 8 pixels, then scaled: a 40 by 40 picture at scale
    // 0.5 gives a 16 by 16 box centred on the slider position.
    const auto thumb = juce::Rectangle<float> ((float) (image->getWidth() - 8) * scale,
                                               (float) (image->getHeight() - 8) * scale)
                           .withCentre (centre);

    constexpr auto shadowCorner = 8.0f;
    g.setOpacity (0.18f);
    g.fillRoundedRectangle (thumb.translated (4.0f * scale, 4.0f * scale), shadowCorner);
    g.setOpacity (0.18f);
    g.fillRoundedRectangle (thumb.translated (8.0f * scale, 8.0f * scale), shadowCorner);

    g.setOpacity (1.0f);
    g.drawImage (*image, thumb, juce::RectanglePlacement::stretchToFit);
}

int SliderLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    const auto* image = thumbImageOf (slider);
    if (image == nullptr)
        return 100;

    // Half the picture along the slider's axis, scaled, so a 60-pixel-wide picture on a horizontal
    // slider at scale 1 gives 30.
    const auto size = slider.isHorizontal() ? image->getWidth() : image->getHeight();
    return (int) ((float) size * 0.5f * scale);
}
