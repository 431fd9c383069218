/*
 * Rounds a slider's attempted value to the nearest hundredth, 0.456 becoming 0.46, unless Shift is
 * held.
 */
#include "editor/SnapSlider.h"

double SnapSlider::snapValue (double attemptedValue, DragMode)
{
    if (juce::ModifierKeys::currentModifiers.isShiftDown())
        return attemptedValue;

    return juce::roundToInt (attemptedValue * 100.0) * 0.01;
}
