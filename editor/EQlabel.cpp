/*
 * Draws the frequency scale: for each marked frequency, a tick at the top and bottom edges and its
 * value text between them. markPosition maps the frequency through a power of about 1/4 onto the
 * width less 8 * scale at each side; for 1000 Hz, u = 0.04775^0.2469 ≈ 0.472, so on a 600-pixel
 * label at scale 1 the mark stands at 0.472 × 584 + 8 ≈ 283.6.
 */
#include "editor/EQlabel.h"

#include <cmath>

EQlabel::~EQlabel() = default;

float EQlabel::markPosition (int frequency) const noexcept
{
    const float s = scale;
    // ((f - 45) / 20000)^(1/4.05): close to, not exactly on, the equaliser's axis 40 + 20000 x^4.
    const float u = std::pow ((float) frequency * 0.00005f - 0.00225f, 0.24691357f);
    return u * ((float) getWidth() - 16.0f * s) + 8.0f * s;
}

juce::String EQlabel::markText (int frequency)
{
    return frequency >= 1000 ? juce::String (frequency / 1000) + "K" : juce::String (frequency);
}

void EQlabel::paint (juce::Graphics& g)
{
    const float s = scale;
    g.setColour (juce::Colour (223, 171, 117));
    // Font, ticks and text box all grow with scale, so the scale looks the same at any window
    // size.
    g.setFont (20.0f * s);

    for (const int frequency : frequencies)
    {
        const float x = markPosition (frequency);
        g.drawLine (x, 0.0f, x, 3.0f * s, 1.0f);
        g.drawLine (x, 21.0f * s, x, 24.0f * s, 1.0f);
        g.drawText (markText (frequency), juce::Rectangle<float> (x - 40.0f * s, -s, 80.0f * s, 24.0f * s),
                    juce::Justification::centred, true);
    }
}
