#pragma once

#include "Lettering.h"

// The pictures the editor's controls draw over the face.
namespace artwork
{
// Round hardware push button, 82 x 82: dark when off, its ring lit when on.
juce::Image drawToggleButton (bool lit);

// Slider thumb of the given picture size; the grip lines run across the direction of travel.
juce::Image drawPuck (juce::Point<int> size, bool horizontalTravel);

// The small "MENU" plate of the menu button, raised or pressed in.
juce::Image drawMenuPlate (juce::Point<int> size, bool pressed, const Lettering& lettering);
} // namespace artwork
