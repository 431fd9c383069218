/*
 * Draws the algorithm selector's pointer in the rotated frame that KnobFrame builds for the
 * slider. Sizes are fractions of the frame size t. For t = 80, the black oval is 10 by 16.8 and
 * reaches the rim at -0.5t. The thumb-coloured dot is inset 3 at its sides and 2 at its top.
 */
#include "editor/RotSelectorTick.h"

#include "editor/KnobFrame.h"

void RotSelectorTick::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float rotaryStartAngle,
                                        float rotaryEndAngle, juce::Slider&)
{
    const auto frame = KnobFrame::forSlider (x, y, width, height, sliderPosProportional, rotaryStartAngle,
                                             rotaryEndAngle);
    const auto t = frame.size;

    // Restores the Graphics transform and colour when the function returns, so the rotation does
    // not leak into later drawing.
    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (frame.transform);

    g.setColour (juce::Colours::black);
    g.setOpacity (1.0f);
    g.fillEllipse ({ -0.0625f * t, -0.5f * t, 0.125f * t, 0.21f * t });

    g.setColour (findColour (juce::Slider::thumbColourId));
    g.fillEllipse ({ -0.0375f * t, -0.475f * t, 0.075f * t, 0.16f * t });
}
