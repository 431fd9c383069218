#pragma once

#include <juce_graphics/juce_graphics.h>

// Where everything sits on the plug-in's face, in pixels of the background picture. The editor
// places its children here, the artwork generator draws the face around the same rectangles,
// and the tests check both against them: one edit moves the controls and their artwork together.
namespace face
{
inline constexpr int designWidth = 1024;
inline constexpr int designHeight = 1248;

// The editor's layout table.
inline const juce::Rectangle<int> activeButton{893, 46, 82, 82};
inline const juce::Rectangle<int> infoButton{69, 46, 82, 82};
inline const juce::Rectangle<int> algoKnob{875, 204, 106, 106};
inline const juce::Rectangle<int> punchKnob{875, 404, 106, 106};
inline const juce::Rectangle<int> sizzleKnob{875, 604, 106, 106};
inline const juce::Rectangle<int> shapeKnob{875, 804, 106, 106};
inline const juce::Rectangle<int> widthSlider{192, 858, 639, 84};
inline const juce::Rectangle<int> gainSlider{64, 208, 80, 624};
inline const juce::Rectangle<int> eqGainSlider{975, 976, 33, 224};
inline const juce::Rectangle<int> menuButton{68, 897, 84, 40};
inline const juce::Rectangle<int> mainPanel{192, 128, 640, 640};
inline const juce::Rectangle<int> widthPanel{192, 800, 640, 32};
inline const juce::Rectangle<int> shapePanel{880, 877, 96, 96};
inline const juce::Rectangle<int> equaliserPanel{64, 984, 896, 216};
inline const juce::Rectangle<int> eqLabel{56, 1208, 912, 24};

// Knob pointers travel 290 degrees clockwise from 215 to 505 degrees (0 = 12 o'clock), in
// radians, leaving a 70 degree gap centred at the bottom.
inline constexpr float knobStartAngle = 3.7524579f;
inline constexpr float knobEndAngle = 8.8139124f;
} // namespace face
