#pragma once

#include <juce_graphics/juce_graphics.h>

// Knob faces and their scales. The editor's look-and-feels draw only the pointers, so the
// face under each knob rectangle carries the knob itself.
namespace artwork::knobs
{
enum class Grip
{
    smooth,  // continuous knobs
    knurled  // the stepped selector
};

// Point at the given radius and angle (radians, clockwise from 12 o'clock) around the centre.
juce::Point<float> pointAt (juce::Point<float> centre, float radius, float angle);

// A turned-metal knob cap that fills the knob rectangle exactly, with its shadow on the face.
void drawKnob (juce::Graphics& g, juce::Rectangle<int> knob, Grip grip);

// Tick marks around a continuous knob over its pointer travel; every tickCount - 1 steps.
void drawScale (juce::Graphics& g, juce::Rectangle<int> knob, int tickCount, bool markCentre);

// One dot per position of a stepped knob.
void drawPositionDots (juce::Graphics& g, juce::Rectangle<int> knob, int positions);

// Pointer angle of a stepped knob's position.
float positionAngle (int position, int positions);
} // namespace artwork::knobs
