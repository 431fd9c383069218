/*
 * Draws the tick for the punch, sizzle and shape knobs in KnobFrame's rotated coordinates, scaled
 * by the frame size t. The layers are painted in order: two shadows, then the black body, then the
 * centre line on top. For t = 100, the body is 8.5 wide and 27.5 long from the rim. The shadows
 * sit 1.5 and 3 down and right, and the centre line is 2.5 wide.
 */
#include "editor/RotaryTick.h"

#include "editor/KnobFrame.h"

void RotaryTick::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                   float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                   juce::Slider&)
{
    const auto frame = KnobFrame::forSlider (x, y, width, height, sliderPosProportional, rotaryStartAngle,
                                             rotaryEndAngle);
    const auto t = frame.size;
    const juce::Rectangle<float> body { -0.0425f * t, -0.5f * t, 0.085f * t, 0.275f * t };
    const juce::Rectangle<float> centreLine { -0.0125f * t, -0.475f * t, 0.025f * t, 0.225f * t };

    // The shadows are shifted in unrotated coordinates, so they always fall down and right.
    const auto fillShadow = [&] (float shift, float opacity)
    {
        // Each shadow gets its own saved state, so its shifted transform and opacity are undone
        // before the next layer.
        const juce::Graphics::ScopedSaveState state (g);
        g.setColour (juce::Colours::black);
        g.setOpacity (opacity);
        g.addTransform (frame.shiftedBy (shift * t, shift * t));
        g.fillRect (body);
    };

    // The nearer shadow is darker (0.2) and the farther one lighter (0.15), which softens the
    // shadow's edge.
    fillShadow (0.015f, 0.2f);
    fillShadow (0.03f, 0.15f);

    // The body is drawn after the shadows, so it covers their overlap with the tick.
    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (frame.transform);
    g.setColour (juce::Colours::black);
    g.setOpacity (1.0f);
    g.fillRect (body);

    g.setOpacity (1.0f);
    g.setColour (findColour (juce::Slider::thumbColourId));
    g.fillRect (centreLine);
}
