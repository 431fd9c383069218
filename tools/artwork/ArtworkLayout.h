#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's layout in pixels of the background picture. These numbers mirror the editor's
// own layout table, so the drawings on the face sit exactly under the controls placed there.
namespace artwork::layout
{
inline constexpr int designWidth = 1024;
inline constexpr int designHeight = 1248;

inline const juce::Rectangle<int> activeButton { 893, 46, 82, 82 };
inline const juce::Rectangle<int> infoButton { 69, 46, 82, 82 };
inline const juce::Rectangle<int> algoKnob { 875, 204, 106, 106 };
inline const juce::Rectangle<int> punchKnob { 875, 404, 106, 106 };
inline const juce::Rectangle<int> sizzleKnob { 875, 604, 106, 106 };
inline const juce::Rectangle<int> shapeKnob { 875, 804, 106, 106 };
inline const juce::Rectangle<int> widthSlider { 192, 858, 639, 84 };
inline const juce::Rectangle<int> gainSlider { 64, 208, 80, 624 };
inline const juce::Rectangle<int> eqGainSlider { 975, 976, 33, 224 };
inline const juce::Rectangle<int> menuButton { 68, 897, 84, 40 };
inline const juce::Rectangle<int> mainPanel { 192, 128, 640, 640 };
inline const juce::Rectangle<int> widthPanel { 192, 800, 640, 32 };
inline const juce::Rectangle<int> equaliserPanel { 64, 984, 896, 216 };
inline const juce::Rectangle<int> eqLabel { 56, 1208, 912, 24 };

// Picture sizes of the editor's picture table.
inline constexpr int buttonSize = 82;
inline const juce::Point<int> puckHoriSize { 86, 64 };
inline const juce::Point<int> puckVertSize { 64, 86 };
inline const juce::Point<int> puckEQSize { 28, 37 };
inline const juce::Point<int> menuOffSize { 85, 41 };
inline const juce::Point<int> menuOnSize { 84, 40 };

// Knob pointers travel clockwise from 215 to 505 degrees (0 = 12 o'clock).
inline constexpr float knobStartAngle = 3.7524579f;
inline constexpr float knobEndAngle = 8.8139124f;
inline constexpr int algorithmCount = 4;

// The slider look-and-feel insets the track by half the thumb picture along the travel, and
// draws the thumb 8 px smaller than the picture.
struct SliderTravel
{
    juce::Point<float> minimum; // thumb centre at value 0
    juce::Point<float> maximum; // thumb centre at value 1
    juce::Point<float> thumbSize;

    juce::Point<float> at (float proportion) const
    {
        return minimum + (maximum - minimum) * proportion;
    }
};

inline SliderTravel travelOf (juce::Rectangle<int> slider, juce::Point<int> picture, bool horizontal)
{
    const auto bounds = slider.toFloat();
    const auto thumb = juce::Point<float> ((float) picture.x - 8.0f, (float) picture.y - 8.0f);

    if (horizontal)
    {
        const auto inset = (float) (picture.x / 2);
        return { { bounds.getX() + inset, bounds.getCentreY() },
                 { bounds.getRight() - inset, bounds.getCentreY() },
                 thumb };
    }

    const auto inset = (float) (picture.y / 2);
    return { { bounds.getCentreX(), bounds.getBottom() - inset },
             { bounds.getCentreX(), bounds.getY() + inset },
             thumb };
}

inline SliderTravel widthTravel() { return travelOf (widthSlider, puckHoriSize, true); }
inline SliderTravel gainTravel() { return travelOf (gainSlider, puckVertSize, false); }
inline SliderTravel eqGainTravel() { return travelOf (eqGainSlider, puckEQSize, false); }
} // namespace artwork::layout
