#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Linear sliders: a thin track through the middle and the slider's thumb picture, scaled with
// the editor and casting a soft two-step shadow.
class SliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SliderLookAndFeel() = default;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;

    int getSliderThumbRadius (juce::Slider& slider) override;

    // The editor's width over its design width; rewritten by every editor layout.
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLookAndFeel)
};
