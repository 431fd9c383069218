/*
 * Draws the knob parts of the face: a metal knob built from drop shadows, a lit skirt, optional
 * knurling, a brushed cap with lathe rings, and edge lines. It also draws tick scales for the
 * continuous knobs and dots for the stepped one. pointAt turns angles, clockwise from 12 o'clock,
 * into points. The ticks and dots both take their sweep from layout's start and end angles, so
 * they line up with the pointers the editor draws. The scale and dot radii are fixed pixel values,
 * not scaled with the knob.
 */
#include "KnobArtwork.h"

#include "ArtworkLayout.h"
#include "Palette.h"
#include "Shading.h"

namespace artwork::knobs
{
namespace
{
// Normal ticks run from radius 61 to 67, end and centre ticks to 71; the dots sit at 65, between
// them.
constexpr float scaleInner = 61.0f;
constexpr float scaleOuter = 67.0f;
constexpr float scaleMajorOuter = 71.0f;
constexpr float dotRadius = 65.0f;

juce::Path circle (juce::Point<float> centre, float radius)
{
    juce::Path p;
    p.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
    return p;
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

// Sixty rings from radius 2 up to just under outer, alternating white and black. Alpha is 0.018 +
// 0.022 x ((7i + 3) mod 5) / 4, so ring 0 gets 0.0345 and ring 1 gets 0.018.
void drawTurnedRings (juce::Graphics& g, juce::Point<float> centre, float outer)
{
    // Fine concentric lathe marks with a fixed irregular rhythm.
    for (int i = 0; i < 60; ++i)
    {
        const auto radius = 2.0f + (outer - 2.0f) * (float) i / 60.0f;
        const auto strength = 0.018f + 0.022f * (float) ((i * 7 + 3) % 5) / 4.0f;
        g.setColour ((i % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha (strength));
        g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), 0.7f);
    }
}
} // namespace

juce::Point<float> pointAt (juce::Point<float> centre, float radius, float angle)
{
    // Screen y grows downward, hence -cos. Angle 0 gives the point straight above the centre and
    // pi/2 the point to its right.
    return centre + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle));
}

// The rim is half the rectangle's width and the cap sits 7 px inside it, leaving a 7 px skirt
// ring. Two shadows slightly larger than the rim go down first: a soft one 6 px below and a tight
// contact one 1 px below.
void drawKnob (juce::Graphics& g, juce::Rectangle<int> knob, Grip grip)
{
    const auto bounds = knob.toFloat();
    const auto centre = bounds.getCentre();
    const auto rim = bounds.getWidth() * 0.5f;
    const auto capRadius = rim - 7.0f;

    shading::drawShadow (g, circle (centre, rim + 1.0f), juce::Colours::black.withAlpha (0.75f), 7.0f,
                         { 0.0f, 6.0f });
    shading::drawShadow (g, circle (centre, rim + 3.0f), juce::Colours::black.withAlpha (0.5f), 2.0f,
                         { 0.0f, 1.0f });

    // Skirt: a chamfer catching the light on its upper half.
    g.setGradientFill (juce::ColourGradient (palette::metalLight, centre.x, bounds.getY(), palette::metalDark,
                                             centre.x, bounds.getBottom(), false));
    fillCircle (g, centre, rim);

    if (grip == Grip::knurled)
    {
        // 48 grooves, one every 7.5 degrees, across the skirt from 1 px outside the cap to half a
        // pixel inside the rim.
        for (int i = 0; i < 48; ++i)
        {
            const auto angle = juce::MathConstants<float>::twoPi * (float) i / 48.0f;
            g.setColour (juce::Colours::black.withAlpha (0.28f));
            g.drawLine (juce::Line<float> (pointAt (centre, capRadius + 1.0f, angle), pointAt (centre, rim - 0.5f, angle)),
                        1.4f);
        }
    }

    // Top: brushed cap, lit from the upper left, with lathe rings.
    g.setGradientFill (juce::ColourGradient (palette::metalMid.brighter (0.25f), centre.x - capRadius * 0.7f,
                                             centre.y - capRadius * 0.8f, palette::metalMid.darker (0.35f),
                                             centre.x + capRadius * 0.7f, centre.y + capRadius * 0.8f, false));
    fillCircle (g, centre, capRadius);
    drawTurnedRings (g, centre, capRadius);

    // A radial sheen (last argument true) centred up and left of the centre. It fades out 0.9 cap
    // radii away, over the lathe rings.
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.35f), centre.x - capRadius * 0.35f,
                                centre.y - capRadius * 0.55f, juce::Colours::white.withAlpha (0.0f),
                                centre.x - capRadius * 0.35f + capRadius * 0.9f, centre.y - capRadius * 0.55f, true);
    g.setGradientFill (sheen);
    fillCircle (g, centre, capRadius);

    // Crisp edges: the cap's step, the skirt's lit upper rim and its dark outline.
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.drawEllipse (juce::Rectangle<float> (capRadius * 2.0f, capRadius * 2.0f).withCentre (centre), 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.drawEllipse (juce::Rectangle<float> (capRadius * 2.0f - 2.0f, capRadius * 2.0f - 2.0f).withCentre (centre), 0.8f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawEllipse (juce::Rectangle<float> (rim * 2.0f, rim * 2.0f).withCentre (centre), 1.2f);
}

// Tick i sits at proportion i / (tickCount - 1) of the sweep. A centre tick exists only for an odd
// count: with 11, i = 5 satisfies 2i = 10, and with an even count no tick does.
void drawScale (juce::Graphics& g, juce::Rectangle<int> knob, int tickCount, bool markCentre)
{
    const auto centre = knob.toFloat().getCentre();

    for (int i = 0; i < tickCount; ++i)
    {
        const auto proportion = (float) i / (float) (tickCount - 1);
        const auto angle = layout::knobStartAngle + proportion * (layout::knobEndAngle - layout::knobStartAngle);
        const auto isEnd = i == 0 || i == tickCount - 1;
        const auto isCentre = markCentre && i * 2 == tickCount - 1;
        const auto outer = (isEnd || isCentre) ? scaleMajorOuter : scaleOuter;

        g.setColour (isCentre ? palette::accent : palette::scale);
        g.drawLine (juce::Line<float> (pointAt (centre, scaleInner, angle), pointAt (centre, outer, angle)),
                    (isEnd || isCentre) ? 2.4f : 1.8f);
    }
}

// Positions spread evenly over the same sweep, first at the start angle and last at the end angle.
// Four positions give proportions 0, 1/3, 2/3 and 1.
float positionAngle (int position, int positions)
{
    const auto proportion = (float) position / (float) (positions - 1);
    return layout::knobStartAngle + proportion * (layout::knobEndAngle - layout::knobStartAngle);
}

void drawPositionDots (juce::Graphics& g, juce::Rectangle<int> knob, int positions)
{
    const auto centre = knob.toFloat().getCentre();

    for (int i = 0; i < positions; ++i)
    {
        const auto dot = pointAt (centre, dotRadius, positionAngle (i, positions));
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        // A 3.6 px dark disc 1 px lower under a 3.4 px accent dot leaves a thin shadow mostly
        // below each dot.
        fillCircle (g, dot.translated (0.0f, 1.0f), 3.6f);
        g.setColour (palette::accent);
        fillCircle (g, dot, 3.4f);
    }
}
} // namespace artwork::knobs
