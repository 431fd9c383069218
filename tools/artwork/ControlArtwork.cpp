/*
 * Draws the editor's control pictures (the toggle button in both states, the slider pucks and the
 * menu plate), each on a fresh canvas from shading::makeCanvas. Each picture is built from the
 * outside in: a dark outline, a gradient body, then highlights, shadows and lettering, and since
 * later fills paint over earlier ones the order of steps is the stacking order. The functions
 * share no state; each returns a new image whose size comes from its argument, or is 82 px for the
 * button, and ArtworkMain checks those sizes against the layout.
 */
#include "ControlArtwork.h"

#include "Palette.h"
#include "Shading.h"

namespace artwork
{
namespace
{
// A square of side 2·radius centred on centre, e.g. centre (41, 41) with radius 28 spans 13 to 69
// on both axes.
juce::Rectangle<float> circleArea (juce::Point<float> centre, float radius)
{
    return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
}

juce::Path circle (juce::Point<float> centre, float radius)
{
    juce::Path p;
    p.addEllipse (circleArea (centre, radius));
    return p;
}
} // namespace

juce::Image drawToggleButton (bool lit)
{
    // Matches layout::buttonSize, which ArtworkMain checks.
    constexpr int size = 82;
    auto image = shading::makeCanvas (size, size);
    juce::Graphics g (image);

    const auto centre = juce::Point<float> (size * 0.5f, size * 0.5f);
    // Half the size is 41, so a 40.5 px bezel leaves a half-pixel margin and its 1 px outline at
    // 40 stays inside the canvas.
    constexpr float bezel = 40.5f;
    constexpr float ring = 34.0f;
    constexpr float cap = 28.0f;

    // Bezel: a dark metal collar lit from above.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a5f68), 0.0f, 0.0f, juce::Colour (0xff15171a), 0.0f,
                                             (float) size, false));
    g.fillEllipse (circleArea (centre, bezel));
    g.setColour (juce::Colours::black.withAlpha (0.9f));
    g.drawEllipse (circleArea (centre, bezel - 0.5f), 1.0f);

    // Light ring between collar and cap: a diffuser, glowing when on.
    const auto ringPath = circle (centre, ring);
    if (lit)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffe2b0), centre.x, centre.y - ring,
                                                 juce::Colour (0xffe8903c), centre.x, centre.y + ring, false));
        g.fillPath (ringPath);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2117), centre.x, centre.y - ring,
                                                 juce::Colour (0xff120f0c), centre.x, centre.y + ring, false));
        g.fillPath (ringPath);
    }
    // Drawn after the ring and before the cap, so the cap covers its inner part and only the
    // ring's edge darkens; the shadow is heavier when unlit.
    shading::drawInnerShadow (g, ringPath, juce::Colours::black.withAlpha (lit ? 0.45f : 0.8f), 3.0f, { 0.0f, 2.0f });

    // Cap: convex and raised when off, pressed a little deeper and lit from below when on.
    const auto capCentre = lit ? centre.translated (0.0f, 1.0f) : centre;
    // The drop shadow goes down before the cap body, so only the part outside the cap stays
    // visible.
    shading::drawShadow (g, circle (capCentre, cap), juce::Colours::black.withAlpha (lit ? 0.5f : 0.8f),
                         lit ? 2.0f : 3.5f, { 0.0f, lit ? 1.0f : 3.0f });
    const auto top = lit ? juce::Colour (0xff3a3733) : palette::capTop;
    const auto bottom = lit ? juce::Colour (0xff26231f) : palette::capBottom;
    g.setGradientFill (juce::ColourGradient (top, capCentre.x, capCentre.y - cap, bottom, capCentre.x,
                                             capCentre.y + cap, false));
    g.fillEllipse (circleArea (capCentre, cap));

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (lit ? 0.10f : 0.16f), capCentre.x,
                                             capCentre.y - cap * 0.55f, juce::Colours::white.withAlpha (0.0f),
                                             capCentre.x, capCentre.y + cap * 0.3f, false));
    // The highlight circle has radius 25 (50 px tall), trimmed by 16.8 px at the bottom, so only
    // its upper part takes the fading white.
    g.fillEllipse (circleArea (capCentre, cap - 3.0f).withTrimmedBottom (cap * 0.6f));

    if (lit)
    {
        // The ring's light shining through the cap's edge.
        juce::ColourGradient spill (palette::accentGlow.withAlpha (0.0f), capCentre.x, capCentre.y,
                                    palette::accentGlow.withAlpha (0.55f), capCentre.x, capCentre.y + cap, true);
        spill.addColour (0.6, palette::accentGlow.withAlpha (0.0f));
        g.setGradientFill (spill);
        g.fillEllipse (circleArea (capCentre, cap));
    }

    // A light rim just inside the cap edge and a dark one just outside it outline the cap on both
    // sides.
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawEllipse (circleArea (capCentre, cap - 0.8f), 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (circleArea (capCentre, cap + 0.3f), 0.8f);
    return image;
}

juce::Image drawPuck (juce::Point<int> size, bool horizontalTravel)
{
    auto image = shading::makeCanvas (size.x, size.y);
    juce::Graphics g (image);

    const auto bounds = juce::Rectangle<float> ((float) size.x, (float) size.y);
    // The look-and-feel draws the picture 8 px smaller and shades it with 8 px corners.
    const auto corner = 8.0f * (float) std::min (size.x, size.y) / (float) (std::min (size.x, size.y) - 8);
    const auto body = bounds.reduced (0.5f);

    g.setColour (juce::Colour (0xff0e0f11));
    g.fillRoundedRectangle (body, corner);

    const auto cap = body.reduced (1.5f);
    g.setGradientFill (juce::ColourGradient (palette::metalLight, 0.0f, cap.getY(), palette::metalDark, 0.0f,
                                             cap.getBottom(), false));
    g.fillRoundedRectangle (cap, corner - 1.5f);

    // Brushed face, inset from the bevelled edge.
    const auto face = cap.reduced (std::min (size.x, size.y) * 0.1f);
    g.setGradientFill (juce::ColourGradient (palette::metalMid.brighter (0.15f), face.getX(), face.getY(),
                                             palette::metalMid.darker (0.3f), face.getRight(), face.getBottom(),
                                             false));
    g.fillRoundedRectangle (face, corner * 0.5f);
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.drawRoundedRectangle (face, corner * 0.5f, 1.0f);

    // Grip grooves across the travel, around a black index line in the middle.
    const auto along = horizontalTravel ? face.getWidth() : face.getHeight();
    // For that 69.2 px face the spacing is about 6.3 px; the EQ puck's 27.4 px face would give 2.5
    // and is held at 3.
    const auto spacing = std::max (3.0f, along / 11.0f);
    const auto middle = horizontalTravel ? face.getCentreX() : face.getCentreY();

    // Each groove is a bar across the travel, stopping 2 px short of the face edges.
    const auto groove = [&] (float at, float thickness, juce::Colour colour)
    {
        g.setColour (colour);
        if (horizontalTravel)
            g.fillRect (juce::Rectangle<float> (at - thickness * 0.5f, face.getY() + 2.0f, thickness, face.getHeight() - 4.0f));
        else
            g.fillRect (juce::Rectangle<float> (face.getX() + 2.0f, at - thickness * 0.5f, face.getWidth() - 4.0f, thickness));
    };

    for (int i = 1; i <= 3; ++i)
    {
        for (const auto side : { -1.0f, 1.0f })
        {
            const auto at = middle + side * spacing * (float) i;
            groove (at, 1.0f, juce::Colours::black.withAlpha (0.35f));
            // A white line one pixel past each dark one gives the groove a cut look.
            groove (at + 1.0f, 1.0f, juce::Colours::white.withAlpha (0.35f));
        }
    }

    // At least 2 px thick; the 69.2 px face gives about 3.5 px.
    const auto indexThickness = std::max (2.0f, along * 0.05f);
    groove (middle, indexThickness, juce::Colour (0xff0c0d0f));
    // The highlight sits half a pixel past the index line's far edge.
    groove (middle + indexThickness * 0.5f + 0.5f, 1.0f, juce::Colours::white.withAlpha (0.5f));
    return image;
}

juce::Image drawMenuPlate (juce::Point<int> size, bool pressed, const Lettering& lettering)
{
    auto image = shading::makeCanvas (size.x, size.y);
    juce::Graphics g (image);

    const auto bounds = juce::Rectangle<float> ((float) size.x, (float) size.y).reduced (0.5f);
    constexpr float corner = 6.0f;

    g.setColour (juce::Colour (0xff0b0c0e));
    g.fillRoundedRectangle (bounds, corner);

    // The plate lies 1.5 px inside the dark outline, and its corner is 1 px smaller so both curves
    // stay parallel.
    const auto plate = bounds.reduced (1.5f);
    const auto top = pressed ? palette::capBottom.darker (0.2f) : palette::capTop;
    const auto bottom = palette::capBottom;
    g.setGradientFill (juce::ColourGradient (top, 0.0f, plate.getY(), bottom, 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, corner - 1.0f);

    juce::Path platePath;
    platePath.addRoundedRectangle (plate, corner - 1.0f);

    if (pressed)
    {
        shading::drawInnerShadow (g, platePath, juce::Colours::black.withAlpha (0.8f), 3.0f, { 0.0f, 2.0f });
    }
    else
    {
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        // One pixel below the plate's top, shortened by the corner radius at both ends so the line
        // does not cross the rounded corners.
        g.drawHorizontalLine (juce::roundToInt (plate.getY()) + 1, plate.getX() + corner, plate.getRight() - corner);
    }

    // Pressed lettering moves down 1 px with the plate and takes the accent colour instead of the
    // label colour.
    const auto text = plate.translated (0.0f, pressed ? 1.0f : 0.0f);
    lettering.draw (g, "MENU", text, juce::Justification::centred, 18.0f, 0.2f,
                    pressed ? palette::accent : palette::label);
    return image;
}
} // namespace artwork
