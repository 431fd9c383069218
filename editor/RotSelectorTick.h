#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Knob pointer of the algorithm selector: a black oval at the rim with a dot of the thumb
// colour inside it. The knob face is not drawn.
class RotSelectorTick : public juce::LookAndFeel_V4
{
public:
    RotSelectorTick() = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotSelectorTick)
};
