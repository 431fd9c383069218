#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Geometry shared by the knob pointers: the knob's size t and the transform of the pointer
// frame, whose origin is the knob centre and whose negative y axis points at the value.
struct KnobFrame
{
    float size;                     // t = min (width, height)
    juce::AffineTransform transform; // pointer frame -> slider coordinates

    static KnobFrame forSlider (int x, int y, int width, int height, float sliderPosProportional,
                                float rotaryStartAngle, float rotaryEndAngle)
    {
        const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
        const auto centreX = (float) (x + width) / 2.0f;
        const auto centreY = (float) (y + height) / 2.0f;
        return { (float) juce::jmin (width, height),
                 juce::AffineTransform::rotation (angle).translated (centreX, centreY) };
    }

    // The pointer frame moved by (dx, dy) in the slider's own, unrotated coordinates.
    juce::AffineTransform shiftedBy (float dx, float dy) const { return transform.translated (dx, dy); }
};
