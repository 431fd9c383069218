#pragma once

#include <juce_graphics/juce_graphics.h>

// Light and depth effects the pictures share. The light falls from above.
namespace artwork::shading
{
juce::Image makeCanvas (int width, int height);

// A soft shadow of the shape, blurred by about the radius and moved by the offset.
void drawShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                 juce::Point<float> offset);

// A soft shadow cast into the shape by its own edge, as in a recess.
void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                      juce::Point<float> offset);

// A recess cut into the face: dark inside, shaded under its upper edge, lit along its lower one.
void drawWell (juce::Graphics& g, const juce::Path& shape, juce::Colour inside);

// A fine even grain over the opaque parts of the image; the same seed gives the same grain.
void addGrain (juce::Image& image, juce::uint32 seed, float amount);
} // namespace artwork::shading
