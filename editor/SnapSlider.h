#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's slider: values from dragging and the mouse wheel land on a 0.01 grid unless
// Shift is held, and a linear slider carries the picture its look-and-feel draws as the thumb.
class SnapSlider : public juce::Slider
{
public:
    SnapSlider() = default;

    double snapValue (double attemptedValue, DragMode dragMode) override;

    // Not owned: one of the editor's pictures; null for the knobs.
    const juce::Image* thumbImage = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapSlider)
};
