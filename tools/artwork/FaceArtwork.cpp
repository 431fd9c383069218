/*
 * Paints the editor's whole background picture. drawFace makes a transparent canvas and lays the
 * gradient base. It adds grain to that base only, then opens a second Graphics and draws the
 * title, button seats, display frames, slider scales, knobs and menu seat over it. Last, it clears
 * the three display rectangles. Every position comes from layout, every colour from palette, and
 * all text goes through the one Lettering, so the picture lines up with the controls the editor
 * places over it.
 */
#include "FaceArtwork.h"

#include "ArtworkLayout.h"
#include "KnobArtwork.h"
#include "Palette.h"
#include "Shading.h"

namespace artwork
{
namespace
{
// Used by every drawLabel call. Tracking is a fraction of the letter height, so 0.16 at 20 px adds
// 3.2 px after each letter.
constexpr float labelHeight = 20.0f;
constexpr float labelTracking = 0.16f;
constexpr float numeralHeight = 18.0f;
// How far the sunken well of each display frame reaches beyond the display rectangle.
constexpr float displayBezel = 6.0f;

juce::Path roundedBox (juce::Rectangle<float> area, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (area, corner);
    return p;
}

void drawLabel (juce::Graphics& g, const Lettering& lettering, const juce::String& text, juce::Point<float> centre)
{
    lettering.drawCentred (g, text, centre, labelHeight, labelTracking, palette::label);
}

// Fills the full design area in three layers: a vertical face gradient, a soft light and a
// two-line bevel.
void drawBase (juce::Graphics& g)
{
    const auto bounds = juce::Rectangle<int> (layout::designWidth, layout::designHeight).toFloat();
    g.setGradientFill (juce::ColourGradient (palette::faceTop, 0.0f, 0.0f, palette::faceBottom, 0.0f,
                                             bounds.getBottom(), false));
    g.fillRect (bounds);

    // A broad soft light in the upper middle, falling off towards the edges.
    juce::ColourGradient light (juce::Colours::white.withAlpha (0.035f), bounds.getCentreX(), 260.0f,
                                juce::Colours::white.withAlpha (0.0f), bounds.getCentreX(), 900.0f, true);
    // The light gradient is radial (last argument true). It is 0.035 white at (centre x, 260) and
    // fades to nothing 640 px away, the distance to the second point at y 900.
    g.setGradientFill (light);
    g.fillRect (bounds);

    // Bevelled outer edge of the panel.
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    // A faint white line one pixel inside the black outer line reads as a raised bevel on the
    // panel edge.
    g.drawRect (bounds.reduced (1.0f), 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRect (bounds, 1.0f);
}

// The well reaches displayBezel px past the display with a 7 px corner. drawFace later clears the
// display rectangle itself, so only this surround and the 1 px light line just outside the hole
// stay visible.
void drawDisplayFrame (juce::Graphics& g, juce::Rectangle<int> display)
{
    const auto inner = display.toFloat();
    shading::drawWell (g, roundedBox (inner.expanded (displayBezel), 7.0f), palette::wellRim);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawRect (inner.expanded (1.0f), 1.0f);
}

// Centres name, 20 px gap and model as one group about half the design width. widthOf leaves out
// trailing tracking, so the group centres on the visible letters.
void drawTitle (juce::Graphics& g, const Lettering& lettering)
{
    constexpr float height = 46.0f;
    constexpr float tracking = 0.22f;
    const juce::String name ("AMPLIORA");
    const juce::String model ("PRO");
    const auto gap = 20.0f;
    const auto nameWidth = lettering.widthOf (name, height, tracking);
    const auto modelWidth = lettering.widthOf (model, height, tracking);
    const auto left = (float) layout::designWidth * 0.5f - (nameWidth + gap + modelWidth) * 0.5f;
    const auto centreY = 80.0f;

    // Each box is twice the letter height tall and centred on y 80. Lettering::draw centres on the
    // cap height, so the capitals' middle sits on y 80.
    lettering.draw (g, name, { left, centreY - height, nameWidth, height * 2.0f }, juce::Justification::centredLeft,
                    height, tracking, palette::label);
    lettering.draw (g, model, { left + nameWidth + gap, centreY - height, modelWidth, height * 2.0f },
                    juce::Justification::centredLeft, height, tracking, palette::accent);

    // Fine rules from the title out towards the two buttons.
    const auto ruleY = centreY + 1.0f;
    g.setColour (palette::scale.withAlpha (0.35f));
    // The left rule runs from x 190 to 24 px before the title, and the right rule from 24 px after
    // it to x 834.
    g.fillRect (juce::Rectangle<float> (190.0f, ruleY, left - 24.0f - 190.0f, 1.0f));
    const auto right = left + nameWidth + gap + modelWidth + 24.0f;
    g.fillRect (juce::Rectangle<float> (right, ruleY, 834.0f - right, 1.0f));
}

// A 90 px round well centred on the button, 8 px wider than the 82 x 82 button picture. The label
// is centred 20 px above the button's top edge.
void drawToggleSeat (juce::Graphics& g, const Lettering& lettering, juce::Rectangle<int> button, const juce::String& name)
{
    const auto centre = button.toFloat().getCentre();
    juce::Path seat;
    seat.addEllipse (juce::Rectangle<float> (90.0f, 90.0f).withCentre (centre));
    shading::drawWell (g, seat, palette::well);
    drawLabel (g, lettering, name, { centre.x, (float) button.getY() - 20.0f });
}

// For a vertical travel the two points give a zero-width rectangle. Expanding it by half the
// thickness makes a slot exactly thickness wide, and a corner of half the thickness gives fully
// round ends.
void drawSlot (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
{
    const auto area = juce::Rectangle<float> (from, to).expanded (thickness * 0.5f);
    shading::drawWell (g, roundedBox (area, thickness * 0.5f), palette::well);
}

// Inverts amplitude = 4 v^2, so v = sqrt(10^(dB/20) / 4). For example, 0 dB gives sqrt(0.25) =
// 0.5, so unity sits mid-travel. +12 dB gives about 0.998 and -24 dB about 0.126.
float gainProportion (float decibels)
{
    // The gain control's value v gives the amplitude 4 v^2.
    return std::sqrt (std::pow (10.0f, decibels / 20.0f) / 4.0f);
}

// "-" and an infinity sign, right-aligned on the point; the face has no infinity glyph.
void drawMinusInfinity (juce::Graphics& g, const Lettering& lettering, juce::Point<float> rightCentre)
{
    // Two loops, each 0.42 x numeral height (7.56 px) wide. The right loop ends on rightCentre.x
    // and they cross at signLeft + loopWidth.
    const auto loopWidth = numeralHeight * 0.42f;
    const auto loopHeight = numeralHeight * 0.4f;
    const auto signLeft = rightCentre.x - loopWidth * 2.0f;
    const auto y = rightCentre.y + 0.5f;

    juce::Path sign;
    // Four cubics trace a figure eight from the crossing: over and under the right loop, then over
    // and under the left loop, back to the crossing.
    sign.startNewSubPath (signLeft + loopWidth, y);
    sign.cubicTo (signLeft + loopWidth * 1.4f, y - loopHeight * 0.7f, signLeft + loopWidth * 2.0f, y - loopHeight * 0.7f,
                  signLeft + loopWidth * 2.0f, y);
    sign.cubicTo (signLeft + loopWidth * 2.0f, y + loopHeight * 0.7f, signLeft + loopWidth * 1.4f, y + loopHeight * 0.7f,
                  signLeft + loopWidth, y);
    sign.cubicTo (signLeft + loopWidth * 0.6f, y - loopHeight * 0.7f, signLeft, y - loopHeight * 0.7f, signLeft, y);
    sign.cubicTo (signLeft, y + loopHeight * 0.7f, signLeft + loopWidth * 0.6f, y + loopHeight * 0.7f,
                  signLeft + loopWidth, y);

    const juce::PathStrokeType stroke (1.6f);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // Same 1 px dark copy below the stroke that Lettering::draw gives printed text.
    g.strokePath (sign, stroke, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (palette::accent);
    g.strokePath (sign, stroke);

    // The minus is right-aligned in a 28 px box ending 2 px left of the infinity sign.
    lettering.draw (g, "-", { signLeft - 30.0f, rightCentre.y - 12.0f, 28.0f, 24.0f }, juce::Justification::centredRight,
                    numeralHeight, 0.0f, palette::accent);
}

void drawGainSection (juce::Graphics& g, const Lettering& lettering)
{
    // The slot is drawn between the travel's end points, each moved 16 px along y.
    const auto travel = layout::gainTravel();
    const auto x = travel.minimum.x;
    drawSlot (g, travel.minimum.translated (0.0f, 16.0f), travel.maximum.translated (0.0f, -16.0f), 14.0f);
    drawLabel (g, lettering, "GAIN", { x, (float) layout::gainSlider.getY() - 22.0f });

    struct Mark
    {
        float decibels;
        const char* text;
    };
    const Mark marks[] = { { 12.0f, "+12" }, { 6.0f, "+6" },    { 0.0f, "0" },   { -6.0f, "-6" },
                           { -12.0f, "-12" }, { -18.0f, "-18" }, { -24.0f, "-24" } };
    const float minorMarks[] = { 9.0f, 3.0f, -3.0f, -9.0f, -36.0f };

    // Both tick columns clear the thumb by 4 px. Left ticks are placed so their inner ends stay at
    // x - halfThumb - 4 whatever their length, and right ticks always start at tickRight.
    const auto halfThumb = travel.thumbSize.x * 0.5f;
    const auto tickLeft = x - halfThumb - 14.0f;
    const auto tickRight = x + halfThumb + 4.0f;

    const auto drawTick = [&] (float y, float length, float thickness, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRect (juce::Rectangle<float> (tickLeft + (10.0f - length), y - thickness * 0.5f, length, thickness));
        g.fillRect (juce::Rectangle<float> (tickRight, y - thickness * 0.5f, length, thickness));
    };

    for (const auto& mark : marks)
    {
        // Positions come from gainProportion, so the marks are spaced in dB although the travel is
        // linear in the control value.
        const auto y = travel.at (gainProportion (mark.decibels)).y;
        const auto isUnity = mark.decibels == 0.0f;
        drawTick (y, 10.0f, 2.0f, isUnity ? palette::accent : palette::scale);
        // The numbers are right-aligned in a box ending 8 px left of the left ticks.
        lettering.draw (g, mark.text, { 4.0f, y - 12.0f, tickLeft - 8.0f, 24.0f }, juce::Justification::centredRight,
                        numeralHeight, 0.02f, palette::accent);
    }

    // -36 dB lands at about proportion 0.063, close above the silent end.
    for (const auto decibels : minorMarks)
        drawTick (travel.at (gainProportion (decibels)).y, 6.0f, 1.5f, palette::scale.withAlpha (0.7f));

    // Proportion 0 is zero amplitude, which no finite dB value reaches, so its tick and "-inf"
    // label are drawn on their own.
    const auto silentY = travel.at (0.0f).y;
    drawTick (silentY, 10.0f, 2.0f, palette::scale);
    drawMinusInfinity (g, lettering, { tickLeft - 8.0f, silentY });
    // The unit label sits 42 px above the top of the travel (proportion 1).
    lettering.draw (g, "dB", { 4.0f, travel.at (1.0f).y - 42.0f, tickLeft - 8.0f, 24.0f },
                    juce::Justification::centredRight, numeralHeight - 2.0f, 0.04f, palette::scale);
}

// Nine ticks stand above the thumb's path, one at each eighth of the travel. Even steps are 9 px
// majors and step 4, the middle, is in accent.
void drawWidthSection (juce::Graphics& g, const Lettering& lettering)
{
    const auto travel = layout::widthTravel();
    const auto y = travel.minimum.y;
    drawSlot (g, travel.minimum.translated (-16.0f, 0.0f), travel.maximum.translated (16.0f, 0.0f), 14.0f);

    const auto halfThumb = travel.thumbSize.y * 0.5f;

    for (int i = 0; i <= 8; ++i)
    {
        const auto x = travel.at ((float) i / 8.0f).x;
        const auto isMajor = i % 2 == 0;
        const auto isNeutral = i == 4;
        const auto length = isMajor ? 9.0f : 5.0f;
        g.setColour (isNeutral ? palette::accent : palette::scale.withAlpha (isMajor ? 1.0f : 0.7f));
        const auto thickness = isMajor ? 2.0f : 1.5f;
        // The tick's bottom sits 4 px above the thumb's top edge.
        g.fillRect (juce::Rectangle<float> (x - thickness * 0.5f, y - halfThumb - 4.0f - length, thickness, length));
    }

    const auto textY = (float) layout::widthSlider.getBottom() + 12.0f;
    drawLabel (g, lettering, "MONO", { travel.minimum.x, textY });
    drawLabel (g, lettering, "WIDTH", { travel.at (0.5f).x, textY });
    drawLabel (g, lettering, "WIDE", { travel.maximum.x, textY });
}

void drawEqGainSection (juce::Graphics& g, const Lettering& lettering)
{
    const auto travel = layout::eqGainTravel();
    const auto x = travel.minimum.x;
    // A thinner 10 px slot. Its ends are moved 8 px, against 16 for the gain slot.
    drawSlot (g, travel.minimum.translated (0.0f, 8.0f), travel.maximum.translated (0.0f, -8.0f), 10.0f);

    // Five ticks at quarters on the right side only; both end ticks are 7 px and the rest 5 px.
    for (int i = 0; i <= 4; ++i)
    {
        const auto y = travel.at ((float) i / 4.0f).y;
        const auto isEnd = i == 0 || i == 4;
        g.setColour (palette::scale.withAlpha (isEnd ? 1.0f : 0.7f));
        g.fillRect (juce::Rectangle<float> (x + travel.thumbSize.x * 0.5f + 6.0f, y - 0.75f, isEnd ? 7.0f : 5.0f, 1.5f));
    }

    // Two-line label at 17 px: "EQ" centred 32 px and "GAIN" 12 px above the slider's top.
    const auto top = (float) layout::eqGainSlider.getY();
    lettering.drawCentred (g, "EQ", { x, top - 32.0f }, 17.0f, labelTracking, palette::label);
    lettering.drawCentred (g, "GAIN", { x, top - 12.0f }, 17.0f, labelTracking, palette::label);
}

// The scale goes down before the knob. Eleven ticks make ten steps, and with bipolar the sixth
// tick (i = 5) is marked as the centre. The label is centred 30 px above the knob.
void drawKnobSection (juce::Graphics& g, const Lettering& lettering, juce::Rectangle<int> knob, const juce::String& name,
                      bool bipolar)
{
    knobs::drawScale (g, knob, 11, bipolar);
    knobs::drawKnob (g, knob, knobs::Grip::smooth);
    drawLabel (g, lettering, name, { knob.toFloat().getCentreX(), (float) knob.getY() - 30.0f });
}

void drawAlgorithmSection (juce::Graphics& g, const Lettering& lettering)
{
    const auto knob = layout::algoKnob;
    const auto centre = knob.toFloat().getCentre();
    // The dots go on the face before the knob, around its rim.
    knobs::drawPositionDots (g, knob, layout::algorithmCount);
    knobs::drawKnob (g, knob, knobs::Grip::knurled);
    drawLabel (g, lettering, "ALGORITHM", { centre.x, (float) knob.getY() - 52.0f });

    // Names over the knob for the upper positions and under it for the lower ones, each leaning
    // towards its own side; the column is too narrow to set them beside the knob.
    const char* names[] = { "Ampliora Pro", "Panning", "Ampliora 1", "Mono Split" };
    constexpr float height = 18.0f;
    constexpr float tracking = 0.0f;
    constexpr float halfGap = 7.0f;

    for (int i = 0; i < layout::algorithmCount; ++i)
    {
        // Radius 65 matches the dot radius used by drawPositionDots, so each name is placed by
        // where its dot falls.
        const auto dot = knobs::pointAt (centre, 65.0f, knobs::positionAngle (i, layout::algorithmCount));
        const auto isLeft = dot.x < centre.x;
        // A dot left of centre sends its name to the left column, right-aligned. A dot above
        // centre puts it 20 px over the knob, otherwise 20 px under it.
        const auto textY = dot.y < centre.y ? (float) knob.getY() - 20.0f : (float) knob.getBottom() + 20.0f;
        // Each name gets a 200 px box on its own side of a 14 px gap around the knob's centre
        // line. The zero height makes the cap-height centring fall on textY.
        const auto area = isLeft ? juce::Rectangle<float> (centre.x - halfGap - 200.0f, textY, 200.0f, 0.0f)
                                 : juce::Rectangle<float> (centre.x + halfGap, textY, 200.0f, 0.0f);
        lettering.draw (g, names[i], area, isLeft ? juce::Justification::centredRight : juce::Justification::centredLeft,
                        height, tracking, palette::scale.brighter (0.25f));
    }
}

// A rounded well 4 px outside the menu button with an 8 px corner.
void drawMenuSeat (juce::Graphics& g)
{
    shading::drawWell (g, roundedBox (layout::menuButton.toFloat().expanded (4.0f), 8.0f), palette::well);
}
} // namespace

// The scoped Graphics is closed before addGrain edits pixels directly. The fixed seed makes the
// grain the same on every render, and amount 1.2 shifts each channel by at most about 1.2 levels.
juce::Image drawFace (const Lettering& lettering)
{
    auto image = shading::makeCanvas (layout::designWidth, layout::designHeight);
    {
        juce::Graphics g (image);
        drawBase (g);
    }
    shading::addGrain (image, 0x5eedu, 1.2f);

    // Everything drawn from here on sits above the grain and stays untextured.
    juce::Graphics g (image);
    drawTitle (g, lettering);
    drawToggleSeat (g, lettering, layout::infoButton, "INFO");
    drawToggleSeat (g, lettering, layout::activeButton, "ACTIVE");

    drawDisplayFrame (g, layout::mainPanel);
    drawDisplayFrame (g, layout::widthPanel);
    drawDisplayFrame (g, layout::equaliserPanel);

    drawGainSection (g, lettering);
    drawWidthSection (g, lettering);
    drawEqGainSection (g, lettering);

    drawAlgorithmSection (g, lettering);
    drawKnobSection (g, lettering, layout::punchKnob, "PUNCH", true);
    drawKnobSection (g, lettering, layout::sizzleKnob, "SIZZLE", false);
    drawKnobSection (g, lettering, layout::shapeKnob, "SHAPE", false);

    drawMenuSeat (g);

    // The editor composites the face over its OpenGL displays: their areas stay see-through.
    for (const auto& display : { layout::mainPanel, layout::widthPanel, layout::equaliserPanel })
        image.clear (display);

    return image;
}
} // namespace artwork
