#include "editor/Equaliser.h"

#include "engine/AmplioraProAudioProcessor.h"
#include "engine/EqualiserSpline.h"
#include "engine/ParameterTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr float hitRadius = 12.0f;
constexpr float curveStep = 0.0075f;
constexpr float segmentSlack = 1e-7f;
constexpr int reloadIntervalMs = 30;

// A spare slot starts far beyond x = 1, so sorting keeps it behind every point in use.
constexpr EqualiserPoint spareSlot{1000.0f, 0.0f, false};

size_t pointIndexIn (const juce::String& parameterID, const char* prefixLetters)
{
    return (size_t) juce::jlimit (0, maxEqualiserPoints - 1,
                                  parameterID.removeCharacters (prefixLetters).getIntValue());
}
} // namespace

Equaliser::Equaliser (AmplioraProAudioProcessor& processorToUse)
    : processor (processorToUse)
{
    for (const auto colour :
         {juce::Colour (255, 255, 200), juce::Colour (200, 255, 255), juce::Colour (200, 255, 200),
          juce::Colour (255, 255, 255), juce::Colour (255, 155, 255), juce::Colour (255, 255, 0)})
        curveColours.add (new juce::Colour (colour));
}

Equaliser::~Equaliser()
{
    stopTimer();
    if (!points.isEmpty())
        for (const auto& id : listenedIds())
            processor.apvts.removeParameterListener (id, this);
    points.clear();
    curvePath.clear();
}

juce::StringArray Equaliser::listenedIds() const
{
    juce::StringArray ids{ParameterIds::numEq};
    for (int i = 0; i < maxEqualiserPoints; ++i)
    {
        ids.add (ParameterIds::eqX (i));
        ids.add (ParameterIds::eqY (i));
    }
    return ids;
}

void Equaliser::attachToParameters()
{
    points.clear();
    for (const auto& id : listenedIds())
        processor.apvts.addParameterListener (id, this);
    for (int i = 0; i < maxEqualiserPoints; ++i)
        slotOfParameter[(size_t) i] = points.add (new EqualiserPoint (spareSlot));

    reloadPoints();
    startTimer (reloadIntervalMs);
}

void Equaliser::reloadPoints()
{
    numPoints = juce::jlimit (0, maxEqualiserPoints, (int) processor.getParameterValue (ParameterIds::numEq));
    for (int i = 0; i < numPoints; ++i)
    {
        const auto p = processor.getEqPoint (i);
        slotOfParameter[(size_t) i]->x = p.x;
        slotOfParameter[(size_t) i]->y = p.y;
    }

    // Spare slots are sorted along with the points in use: left with an x inside 0..1 (after
    // "numEQ" dropped) they would take a place among them.
    for (int i = numPoints; i < maxEqualiserPoints; ++i)
        slotOfParameter[(size_t) i]->x = spareSlot.x;
}

// ---- parameters

void Equaliser::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Host automation may arrive on the audio thread: take nothing over here.
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        reloadRequested.store (true, std::memory_order_release);
        return;
    }

    if (points.isEmpty())
        return;

    if (!writingOwnEdit)
    {
        // A change from outside (a host, a restore) may reorder the points: applying it to one
        // slot of the sorted list could pair it with another point, so read them all again.
        reloadPoints();
        resized();
        repaint();
        return;
    }

    // Echo of this editor's own write: the slot already holds the value.
    if (parameterID == ParameterIds::numEq)
        numPoints = juce::jlimit (0, maxEqualiserPoints, (int) newValue);

    if (parameterID.contains ("eqX"))
        slotOfParameter[pointIndexIn (parameterID, "eqX")]->x = newValue;
    else if (parameterID.contains ("eqY"))
        slotOfParameter[pointIndexIn (parameterID, "eqY")]->y = newValue;

    resized();
}

void Equaliser::timerCallback()
{
    if (!reloadRequested.exchange (false, std::memory_order_acq_rel) || points.isEmpty())
        return;

    reloadPoints();
    resized();
    repaint();
}

void Equaliser::writePoint (int index, juce::Point<float> point)
{
    const juce::ScopedValueSetter<bool> ownEdit (writingOwnEdit, true);
    processor.setEqPoint (index, point);
}

void Equaliser::writeAllPoints()
{
    const juce::ScopedValueSetter<bool> ownEdit (writingOwnEdit, true);
    // The parameters follow the slots' order from here on.
    for (int i = 0; i < maxEqualiserPoints; ++i)
        slotOfParameter[(size_t) i] = points[i];

    const int count = numPoints;
    for (int i = 0; i < count; ++i)
        processor.setEqPoint (i, slotPosition (i));
    processor.setParameterValue (ParameterIds::numEq, (float) count);
}

// ---- slots

juce::Point<float> Equaliser::slotPosition (int index) const { return {points[index]->x, points[index]->y}; }

void Equaliser::sortSlots()
{
    // Stable: an inner point dragged onto an end point's x stays on its side of it, and spare
    // slots holding x = 1 stay behind the last point.
    std::stable_sort (points.begin(), points.end(),
                      [this] (const EqualiserPoint* a, const EqualiserPoint* b)
                      { return pointComparator (*a, *b); });

    // The selected point may have moved: a drag that starts away from the points must take it
    // from where it is now.
    draggedIndex = firstSelectedIndex();
}

int Equaliser::firstSelectedIndex() const
{
    for (int i = 0; i < numPoints; ++i)
        if (points[i]->selected)
            return i;
    return -1;
}

void Equaliser::selectOnly (int index)
{
    // Spare slots too: one that the host brings back into use must not come back selected.
    for (int i = 0; i < points.size(); ++i)
        points[i]->selected = i == index;
}

// ---- mouse

int Equaliser::hitTestPoints (juce::Point<float> position) const
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    float bound = hitRadius;
    int hit = -1;

    for (int i = 0; i < numPoints; ++i)
    {
        const float d = std::hypot (position.x - points[i]->x * w, position.y - points[i]->y * h);
        if (d < bound)
        {
            bound = d;
            hit = i;
        }
    }
    return hit;
}

void Equaliser::deletePoint (int index)
{
    for (int i = index + 1; i < numPoints; ++i)
        *points[i - 1] = *points[i];
    --numPoints;
    // The vacated slot still holds a copy of the last point, selection included.
    points[numPoints]->selected = false;
    sortSlots();
    writeAllPoints();
}

void Equaliser::addPointNearCurve (juce::Point<float> position)
{
    if (curvePath.isEmpty())
        return;

    const float w = (float) getWidth();
    const float h = (float) getHeight();
    juce::Point<float> nearest;
    curvePath.getNearestPoint (position, nearest, {}, 0.6f);

    // The reach grows with the square of the size: about 21 pixels at the default size.
    if (position.getDistanceFrom (nearest) >= (w * w + h * h) * 0.0001f)
        return;

    ++numPoints;
    points[numPoints - 1]->x = position.x / w;
    points[numPoints - 1]->y = position.y / h;
    selectOnly (numPoints - 1);
    sortSlots();
    draggedIndex = firstSelectedIndex();
    writeAllPoints();
    resized();
    repaint();
}

void Equaliser::mouseDown (const juce::MouseEvent& event)
{
    if (points.isEmpty())
        return;

    const auto m = event.getMouseDownPosition().toFloat();
    const int hit = hitTestPoints (m);

    if (hit >= 0)
    {
        const bool isEndPoint = hit == 0 || hit == numPoints - 1;

        if ((event.mods.isRightButtonDown() || event.mods.isCtrlDown()) && !isEndPoint)
            deletePoint (hit);
        else
            selectOnly (hit);

        if (event.mods.isAltDown())
        {
            // After a deletion this is the point that moved into the deleted one's place.
            points[hit]->y = 0.5f;
            resized();
            writeAllPoints();
        }

        draggedIndex = firstSelectedIndex();
        repaint();
    }
    else if (numPoints < maxEqualiserPoints)
    {
        addPointNearCurve (m);
    }

    // A drag that starts away from points and curve moves the selected point from where it is.
    if (draggedIndex >= 0 && draggedIndex < numPoints)
        dragStart = slotPosition (draggedIndex);
}

void Equaliser::mouseDrag (const juce::MouseEvent& event)
{
    const int k = firstSelectedIndex();
    draggedIndex = k;
    if (k < 0)
        return;

    const auto offset = event.getOffsetFromDragStart().toFloat();
    const auto p =
        dragStart + juce::Point<float> (offset.x / (float) getWidth(), offset.y / (float) getHeight());

    const float y = p.y < 0.0f ? 0.0f : std::min (p.y, 1.0f);
    float x;
    if (k == numPoints - 1)
        x = 1.0f;
    else if (k == 0)
        x = 0.0f;
    else
        x = p.x < 0.0f ? 0.0f : std::min (p.x, 1.0f);

    points[k]->x = x;
    points[k]->y = y;
    sortSlots();
    writeAllPoints();

    // The sort may have moved the dragged point past a neighbour; it stays the selected one.
    draggedIndex = firstSelectedIndex();
    writePoint (draggedIndex, {x, y});
    resized();
    repaint();
}

// ---- curve and painting

void Equaliser::resized()
{
    if (points.isEmpty())
        return;

    sortSlots();
    curvePath.clear();

    // Without points there is no curve: only the centre line shows.
    if (numPoints <= 0)
        return;

    const float w = (float) getWidth();
    const float h = (float) getHeight();

    std::array<EqualiserPoint, maxEqualiserPoints> curve;
    for (int i = 0; i < numPoints; ++i)
        curve[(size_t) i] = *points[i];

    curvePath.startNewSubPath (curve[0].x * w, curve[0].y * h);

    for (int i = 1; i < numPoints; ++i)
    {
        const float a = curve[(size_t) i - 1].x;
        const float b = curve[(size_t) i].x;
        if (a >= b + segmentSlack)
            continue;

        // The same spline, index clamps and level clamp as the engine's table.
        for (float x = a; x < b + segmentSlack; x += curveStep)
        {
            const float u = (x - a) / (b - a + segmentSlack);
            const float y = equaliserSplineLevel (curve.data(), numPoints, u, i);
            curvePath.lineTo (x * w, y * h);
        }
    }

    const auto& last = curve[(size_t) numPoints - 1];
    curvePath.lineTo (last.x * w, last.y * h);
}

juce::Colour Equaliser::curveColour (int mode) const
{
    return *curveColours[juce::isPositiveAndBelow (mode, curveColours.size()) ? mode : 0];
}

void Equaliser::paint (juce::Graphics& g)
{
    if (points.isEmpty())
        return;

    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setColour (juce::Colour (200, 200, 200).withAlpha (0.3f));
    g.drawLine (0.0f, h * 0.5f, w, h * 0.5f, 1.0f);

    if (curvePath.isEmpty())
        return;

    const auto colour = curveColour (imagingMode);
    g.setColour (colour);
    g.strokePath (curvePath, juce::PathStrokeType (w / 256.0f));

    const float radius = w / 128.0f;
    for (int i = 0; i < numPoints; ++i)
    {
        const juce::Rectangle<float> dot (points[i]->x * w - radius, points[i]->y * h - radius, 2.0f * radius,
                                          2.0f * radius);
        g.fillEllipse (dot);

        if (points[i]->selected)
        {
            g.setColour (juce::Colour (200, 200, 0));
            g.drawEllipse (dot.expanded (5.0f), w / 128.0f);
            g.setColour (colour);
        }
    }
}
