#pragma once

#include "editor/FaceGeometry.h"

#include <juce_graphics/juce_graphics.h>

// The face's geometry comes from the editor's own header, so the drawings sit exactly under the
// controls placed there.
namespace artwork::layout
{
using namespace ::face;

// Picture sizes of the editor's picture table.
inline constexpr int buttonSize = 82;
inline const juce::Point<int> puckHoriSize { 86, 64 };
inline const juce::Point<int> puckVertSize { 64, 86 };
inline const juce::Point<int> puckEQSize { 28, 37 };
inline const juce::Point<int> menuOffSize { 85, 41 };
inline const juce::Point<int> menuOnSize { 84, 40 };

// Positions of the algorithm knob, one per algorithm.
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
