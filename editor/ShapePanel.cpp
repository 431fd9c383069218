/*
 * Computes the shape stage's transfer curve and draws it in the shape panel. shapeTransfer applies
 * the cubic soft clip once, or twice for amounts above 0.5. Above 1 it also blends the result with
 * f / (2|f| + 1). paint samples that curve on a fixed grid and stretches the result over the
 * panel.
 */
#include "editor/ShapePanel.h"

#include "engine/AmplioraProAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// Blends x towards (3x - x³) / 2 by the given strength. At x = ±1 the blend term is zero for any
// strength, so the ends stay at ±1. For example, x = 0.5 with strength 0.3 gives 0.5 + 0.3 ×
// 0.1875 = 0.55625.
float softClip (float x, float strength) noexcept { return x + strength * ((3.0f - x * x) * (x / 2.0f) - x); }
} // namespace

float shapeTransfer (float sample, float amount) noexcept
{
    float f = softClip (sample, std::min (amount, 1.0f));

    if (amount > 0.5f)
        f = softClip (f, amount > 1.0f ? 1.0f : 2.0f * amount - 1.0f);

    // At f = 1 the two weights add up to (2 - a) + (3a - 3) / 3 = 1, so this stage also keeps the
    // ends at ±1.
    if (amount > 1.0f)
        f = (2.0f - amount) * f + (3.0f * amount - 3.0f) * f / (2.0f * std::abs (f) + 1.0f);

    return f;
}

void ShapePanel::paint (juce::Graphics& g)
{
    // curve is a member that is reused on every repaint, so it is emptied before the new points
    // are added.
    curve.clear();
    g.setColour (juce::Colour (0xc0401010));
    g.fillAll();

    const float amount = processor->shapeDisplay;

    for (int k = 0; k < numCurvePoints; ++k)
    {
        // Samples start at -1 and step by 0.1. y = 1 - f flips the curve so that higher output is
        // drawn higher on screen, since screen y grows downwards.
        const float d = -1.0f + 0.1f * (float) k;
        const float y = 1.0f - shapeTransfer (d, amount);

        if (k == 0)
            curve.startNewSubPath (d, y);
        else
            curve.lineTo (d, y);
    }

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Stretches the path's bounds, not a fixed ±1 range, to the panel less a 2-pixel margin. Width
    // and height are scaled separately because preserveProportions is false.
    curve.scaleToFit (2.0f, 2.0f, w - 4.0f, h - 4.0f, false);

    g.setColour (juce::Colours::white);
    g.setOpacity (1.0f);
    g.strokePath (curve,
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
