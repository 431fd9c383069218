#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Knob pointer of the punch, sizzle and shape knobs: a black tick reaching to the rim, with a
// two-step drop shadow and a centre line in the thumb colour. The knob face is not drawn.
class RotaryTick : public juce::LookAndFeel_V4
{
public:
    RotaryTick() = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryTick)
};
