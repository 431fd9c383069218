// The equaliser curve editor: gestures, the parameters they write, the curve, painting, and
// parameter changes from the host on the message thread and on other threads.

#include "EditorTestSupport.h"
#include "RecordingRenderer.h"

#include "editor/Equaliser.h"
#include "engine/ParameterTable.h"

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace
{
using Points = std::vector<juce::Point<float>>;

// A right press carries no other flag; every other constant below adds the left button to its
// keys, as a held left click reports.
const juce::ModifierKeys rightButton{juce::ModifierKeys::rightButtonModifier};
const juce::ModifierKeys ctrl{juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier};
const juce::ModifierKeys alt{juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier};
const juce::ModifierKeys ctrlAlt{juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier |
                                 juce::ModifierKeys::leftButtonModifier};
const juce::ModifierKeys leftButton{juce::ModifierKeys::leftButtonModifier};

// Tests the curve editor on its own: it is built on the fixture's processor at 448 x 108 and
// attached, outside any editor window.
class EqualiserTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // A skipped or failed base setup leaves nothing to build the curve on, so SetUp stops
        // there.
        if (IsSkipped() || HasFatalFailure())
            return;
        curve = std::make_unique<Equaliser> (*processor);
        curve->setSize (448, 108);
        curve->attachToParameters();
        // resized runs after attachToParameters, so the curvePath checked right after SetUp is
        // built from the attached points.
        curve->resized();
    }

    void TearDown() override
    {
        // The curve was built on *processor and listens to its parameters, so it goes before the
        // base TearDown deals with the processor.
        curve.reset();
        EditorFixture::TearDown();
    }

    // Gives the parameters these points (editor y: 0 at the top) and lets the curve read them.
    void usePoints (const Points& points)
    {
        // Points are written slot by slot and numEq is set after them, so the count covers every
        // point written.
        for (size_t i = 0; i < points.size(); ++i)
            processor->setEqPoint ((int) i, points[i]);
        processor->setParameterValue (ParameterIds::numEq, (float) points.size());
        curve->reloadPoints();
        curve->resized();
        // Each case then starts with nothing selected, whatever an earlier press or drag left
        // selected.
        for (auto* slot : curve->points)
            slot->selected = false;
    }

    // At 448 x 108, (0.25, 0.5) gives (112, 54).
    juce::Point<float> pixel (juce::Point<float> normalised) const
    {
        return {normalised.x * (float) curve->getWidth(), normalised.y * (float) curve->getHeight()};
    }

    // Only mouseDown is sent, with no mouseUp, so draggedIndex can still be read after the press.
    void press (juce::Point<float> position, juce::ModifierKeys modifiers = leftButton)
    {
        curve->mouseDown (editortest::mouseEventOn (*curve, position, modifiers));
    }

    // One mouseDown and one mouseDrag to the end position, with no mouseUp, so the drag state
    // stays readable.
    void drag (juce::Point<float> down, juce::Point<float> now)
    {
        curve->mouseDown (editortest::mouseEventOn (*curve, down, leftButton));
        curve->mouseDrag (editortest::dragEventOn (*curve, down, now, leftButton));
    }

    // The curve's own copy of its first numPoints slots, as opposed to the parameters.
    Points slots() const
    {
        Points result;
        for (int i = 0; i < curve->numPoints; ++i)
            result.push_back ({curve->points[i]->x, curve->points[i]->y});
        return result;
    }

    Points parameters() const
    {
        Points result;
        // The count is read back from numEq as a float and truncated to an int.
        const int count = (int) processor->getParameterValue (ParameterIds::numEq);
        for (int i = 0; i < count; ++i)
            result.push_back (processor->getEqPoint (i));
        return result;
    }

    // Returns -1 with nothing selected, and fails the test if more than one slot is selected.
    int selectedIndex() const
    {
        int found = -1;
        for (int i = 0; i < curve->numPoints; ++i)
            if (curve->points[i]->selected)
            {
                EXPECT_EQ (found, -1) << "more than one point selected";
                found = i;
            }
        return found;
    }

    // Checks that the slots and parameters hold the same points and that the slots stand in
    // ascending x order.
    void expectParametersMatchSlots() const
    {
        const auto s = slots();
        const auto p = parameters();
        ASSERT_EQ (s.size(), p.size());
        for (size_t i = 0; i < s.size(); ++i)
        {
            EXPECT_FLOAT_EQ (p[i].x, s[i].x) << "point " << i;
            EXPECT_FLOAT_EQ (p[i].y, s[i].y) << "point " << i;
            if (i > 0)
            {
                EXPECT_LE (s[i - 1].x, s[i].x) << "slots out of order at " << i;
            }
        }
    }

    std::unique_ptr<Equaliser> curve;
};

void expectPointsNear (const Points& actual, const Points& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR (actual[i].x, expected[i].x, 1e-6f) << "point " << i;
        EXPECT_NEAR (actual[i].y, expected[i].y, 1e-6f) << "point " << i;
    }
}
} // namespace

TEST_F (EqualiserTest, AttachingReadsTheParametersWithNothingSelected)
{
    // Sixteen slots exist, but the default parameters use only two: the flat line's end points.
    ASSERT_EQ (curve->points.size(), 16);
    expectPointsNear (slots(), {{0.0f, 0.5f}, {1.0f, 0.5f}});
    EXPECT_EQ (selectedIndex(), -1);
    EXPECT_EQ (curve->draggedIndex, -1);
    EXPECT_FALSE (curve->curvePath.isEmpty());
}

TEST_F (EqualiserTest, PressSelectsTheNearestPointWithinTwelvePixels)
{
    // At 448 x 108: the inner points stand at x 112 and 126, y 54.
    const Points layout{{0.0f, 0.5f}, {0.25f, 0.5f}, {0.28125f, 0.5f}, {1.0f, 0.5f}};
    struct Case
    {
        const char* what;
        juce::Point<float> press;
        int selected;
    };
    // The equal-distance press at (119, 50) is 7 across and 4 up from both (112, 54) and (126,
    // 54), about 8.06 pixels from each, so the lower index wins; (447, 60) is about 6.08 from the
    // end point at (448, 54).
    const Case cases[]{{"on point 1", {112, 54}, 1},
                       {"nearer point 2", {120, 54}, 2},
                       {"equal distance: the lower index", {119, 50}, 1},
                       {"11 pixels above point 1", {112, 43}, 1},
                       {"the end point at the right edge", {447, 60}, 3},
                       {"the end point at the left edge", {3, 54}, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        usePoints (layout);
        press (c.press);
        EXPECT_EQ (selectedIndex(), c.selected);
        EXPECT_EQ (curve->draggedIndex, c.selected);
        EXPECT_EQ (curve->numPoints, 4) << "a hit adds nothing";
        expectPointsNear (parameters(), layout);
    }

    // 12 pixels away is no hit: a press that near the curve adds a point instead.
    usePoints (layout);
    // Exactly 12 pixels below point 1, so no hit, yet 12 pixels from the flat curve, inside the
    // reach of (448² + 108²) / 10000 ≈ 21.2 at this size.
    press ({112, 66});
    ASSERT_EQ (curve->numPoints, 5);
    EXPECT_EQ (selectedIndex(), 2);
    // The new point has the x of point 1 and, sorted stably, comes after it.
    expectPointsNear (slots(), {layout[0], layout[1], {0.25f, 66.0f / 108.0f}, layout[2], layout[3]});
}

TEST_F (EqualiserTest, PressNearTheCurveAddsAPointWithinAReachThatGrowsWithTheSize)
{
    // Reach: (w^2 + h^2) / 10000 pixels from the curve, here the flat line through the middle.
    struct Case
    {
        int width, height, inside, outside;
    };
    // At 224 x 54 the reach is (50176 + 2916) / 10000 ≈ 5.3, so 5 adds and 6 misses; at 896 x 216
    // it is about 84.9.
    for (const auto c : {Case{224, 54, 5, 6}, Case{448, 108, 21, 22}, Case{896, 216, 84, 86}})
    {
        SCOPED_TRACE (c.width);
        curve->setSize (c.width, c.height);
        // Integer halves, so 224 x 54 gives a middle at (112, 27).
        const float middleX = (float) (c.width / 2);
        const float centreY = (float) (c.height / 2);

        usePoints ({{0.0f, 0.5f}, {1.0f, 0.5f}});
        // The miss is tried first, so it is checked on the untouched two-point layout before the
        // hit adds a point.
        press ({middleX, centreY + (float) c.outside});
        EXPECT_EQ (curve->numPoints, 2);
        expectPointsNear (parameters(), {{0.0f, 0.5f}, {1.0f, 0.5f}});

        press ({middleX, centreY + (float) c.inside});
        ASSERT_EQ (curve->numPoints, 3);
        const juce::Point<float> added{middleX / (float) c.width,
                                       (centreY + (float) c.inside) / (float) c.height};
        expectPointsNear (slots(), {{0.0f, 0.5f}, added, {1.0f, 0.5f}});
        EXPECT_EQ (selectedIndex(), 1);
        EXPECT_EQ (curve->draggedIndex, 1);
        expectParametersMatchSlots();
    }
}

TEST_F (EqualiserTest, AddsUpToSixteenPoints)
{
    Points points;
    // Fifteen points, 448 / 14 = 32 pixels apart on the flat curve.
    for (int i = 0; i < 15; ++i)
        points.push_back ({(float) i / 14.0f, 0.5f});
    usePoints (points);

    // Between two points on the flat curve, far enough from both.
    const juce::Point<float> between{(0.5f / 14.0f) * 448.0f, 54.0f};
    press (between);
    ASSERT_EQ (curve->numPoints, 16);
    expectParametersMatchSlots();

    const auto before = parameters();
    // At x 208, 16 pixels from the points at 192 and 224: also an add, but with all sixteen slots
    // used nothing changes and numEq stays at 16.
    press ({(6.5f / 14.0f) * 448.0f, 54.0f});
    EXPECT_EQ (curve->numPoints, 16);
    expectPointsNear (parameters(), before);
    EXPECT_EQ (processor->getParameterValue (ParameterIds::numEq), 16.0f);
}

TEST_F (EqualiserTest, RightOrCtrlPressDeletesInnerPointsButNeverEndPoints)
{
    const Points layout{{0.0f, 0.5f}, {0.25f, 0.2f}, {0.5f, 0.8f}, {1.0f, 0.4f}};
    struct Case
    {
        const char* what;
        int target;
        juce::ModifierKeys modifiers;
        Points after;
        int selected;
    };
    // An end point is never deleted, but the press still selects it; a deletion leaves nothing
    // selected; alt only resets the level to 0.5, keeps x and keeps the point selected.
    const Case cases[]{
        {"right-click on an inner point", 1, rightButton, {layout[0], layout[2], layout[3]}, -1},
        {"ctrl-click on an inner point", 2, ctrl, {layout[0], layout[1], layout[3]}, -1},
        {"right-click on the first point", 0, rightButton, layout, 0},
        {"ctrl-click on the last point", 3, ctrl, layout, 3},
        {"ctrl-alt-click: the next point takes the index and goes to 0 dB",
         1,
         ctrlAlt,
         {layout[0], {0.5f, 0.5f}, layout[3]},
         -1},
        {"alt-click returns a point to the centre line",
         2,
         alt,
         {layout[0], layout[1], {0.5f, 0.5f}, layout[3]},
         2},
        {"alt-click on an end point", 3, alt, {layout[0], layout[1], layout[2], {1.0f, 0.5f}}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        usePoints (layout);
        press (pixel (layout[(size_t) c.target]), c.modifiers);
        expectPointsNear (slots(), c.after);
        expectParametersMatchSlots();
        EXPECT_EQ (selectedIndex(), c.selected);
    }
}

TEST_F (EqualiserTest, APointTheHostBringsBackIntoUseComesBackUnselected)
{
    const Points layout{{0.0f, 0.5f}, {0.25f, 0.2f}, {0.5f, 0.8f}, {1.0f, 0.4f}};
    // numEq takes a normalised value, so a count of 4 is sent as 4 / 16 = 0.25.
    const auto hostSetsNumberOfPoints = [this] (int count)
    { processor->apvts.getParameter (ParameterIds::numEq)->setValueNotifyingHost ((float) count / 16.0f); };

    // The last point selected, then a point deleted: the last point moves down a slot.
    usePoints (layout);
    press (pixel (layout[3]));
    // The right-click deletes point 1, so the selected last point moves from slot 3 to slot 2, and
    // slot 3 is brought back by the host just after.
    press (pixel (layout[1]), rightButton);
    ASSERT_EQ (curve->numPoints, 3);
    hostSetsNumberOfPoints (4);
    ASSERT_EQ (curve->numPoints, 4);
    // The moved point stays the only one selected; the slot brought back does not carry the old
    // selection.
    EXPECT_EQ (selectedIndex(), 2);

    // The selected last point dropped by the host, another point selected, the last one back.
    usePoints (layout);
    press (pixel (layout[3]));
    // The host drops the selected last point; the press on point 1 then selects it, and
    // selectedIndex also fails should slot 3 come back selected as well.
    hostSetsNumberOfPoints (3);
    press (pixel (layout[1]));
    hostSetsNumberOfPoints (4);
    ASSERT_EQ (curve->numPoints, 4);
    EXPECT_EQ (selectedIndex(), 1);
}

TEST_F (EqualiserTest, DragsKeepEndPointsAtTheEdgesAndTheDraggedPointSelected)
{
    const Points layout{{0.0f, 0.5f}, {0.3f, 0.5f}, {0.6f, 0.5f}, {1.0f, 0.5f}};
    struct Case
    {
        const char* what;
        int target;
        juce::Point<float> offset; // in pixels
        Points after;
        int selectedAfter;
    };
    const float w = 448.0f, h = 108.0f;
    // End points keep their x and move only vertically, and levels clamp to 0 to 1: (100, -27) on
    // the first point gives y 0.5 - 27 / 108 = 0.25.
    const Case cases[]{
        {"first point: vertical only", 0, {100, -27}, {{0, 0.25f}, layout[1], layout[2], layout[3]}, 0},
        {"last point: vertical only", 3, {-200, 27}, {layout[0], layout[1], layout[2], {1, 0.75f}}, 3},
        {"level stops at the top", 1, {0, -200}, {layout[0], {0.3f, 0}, layout[2], layout[3]}, 1},
        {"inner point past its right neighbour",
         1,
         {179, 0},
         {layout[0], layout[2], {0.3f + 179.0f / w, 0.5f}, layout[3]},
         2},
        {"inner point beyond the right edge", 1, {2 * w, 0}, {layout[0], layout[2], {1, 0.5f}, layout[3]}, 2},
        {"inner point beyond the left edge", 2, {-2 * w, h}, {layout[0], {0, 1}, layout[1], layout[3]}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        usePoints (layout);
        const auto down = pixel (layout[(size_t) c.target]);
        drag (down, down + c.offset);
        expectPointsNear (slots(), c.after);
        expectParametersMatchSlots();
        EXPECT_EQ (selectedIndex(), c.selectedAfter);
        EXPECT_EQ (curve->draggedIndex, c.selectedAfter);
    }
}

TEST_F (EqualiserTest, ASinglePointGoesToTheRightEdgeAndADragFromNowhereMovesTheSelection)
{
    usePoints ({{0.4f, 0.5f}});
    const auto down = pixel ({0.4f, 0.5f});
    // A single point keeps x = 1 whichever way it is dragged, while its level still follows the
    // drag: 0.5 + 27 / 108 = 0.75.
    drag (down, down + juce::Point<float> (-50, 27));
    expectPointsNear (slots(), {{1.0f, 0.75f}});
    expectParametersMatchSlots();

    // Select the inner point, then press far from points and curve and drag from there.
    usePoints ({{0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}});
    press (pixel ({0.5f, 0.5f}));
    // 51 pixels below the flat curve at y 54, outside the 21-pixel reach, and far from every
    // point, so the press neither hits nor adds.
    const juce::Point<float> nowhere{300, 105};
    drag (nowhere, nowhere + juce::Point<float> (-45, -27));
    expectPointsNear (slots(), {{0.0f, 0.5f}, {0.5f - 45.0f / 448.0f, 0.25f}, {1.0f, 0.5f}});
    expectParametersMatchSlots();

    // Without a selected point a drag changes nothing.
    usePoints ({{0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}});
    // The selection is cleared by hand and mouseDrag is sent with no mouseDown before it.
    for (int i = 0; i < 3; ++i)
        curve->points[i]->selected = false;
    curve->mouseDrag (
        editortest::dragEventOn (*curve, nowhere, nowhere + juce::Point<float> (30, 30), leftButton));
    EXPECT_EQ (curve->draggedIndex, -1);
    expectPointsNear (parameters(), {{0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}});
}

TEST_F (EqualiserTest, ADragMovesTheSelectedPointAfterTheHostReorderedThePoints)
{
    const Points layout{{0.0f, 0.5f}, {0.3f, 0.5f}, {0.6f, 0.5f}, {1.0f, 0.5f}};
    // The host moves point 1 past the selected point 2, x then y.
    const auto hostMovesPointOne = [this]
    {
        processor->apvts.getParameter (ParameterIds::eqX (1))->setValueNotifyingHost (0.8f);
        processor->apvts.getParameter (ParameterIds::eqY (1))->setValueNotifyingHost (0.2f);
    };
    const Points reordered{layout[0], layout[2], {0.8f, 0.2f}, layout[3]};

    for (const bool fromAnotherThread : {false, true})
    {
        SCOPED_TRACE (fromAnotherThread ? "host on another thread" : "host on the message thread");
        usePoints (layout);
        press (pixel (layout[2]));
        ASSERT_EQ (selectedIndex(), 2);

        if (fromAnotherThread)
        {
            std::thread host (hostMovesPointOne);
            host.join();
            // A change from another thread reaches the slots only through the message thread, so
            // messages are pumped until the moved point's level shows.
            ASSERT_TRUE (editortest::pumpUntil ([this] { return curve->points[2]->y == 0.2f; }, 2000));
        }
        else
        {
            hostMovesPointOne();
        }
        expectPointsNear (slots(), reordered);
        // The point that was selected at slot 2 now sits at slot 1, after the one the host moved
        // past it.
        EXPECT_EQ (selectedIndex(), 1) << "the selection stays with its point";

        // Away from the points and the curve, then one pixel to the right.
        const juce::Point<float> nowhere{300, 105};
        // The press selects nothing new, so the drag moves the selected point, now at slot 1, by
        // one pixel: 1 / 448 in x.
        drag (nowhere, nowhere + juce::Point<float> (1, 0));
        expectPointsNear (slots(), {layout[0], {0.6f + 1.0f / 448.0f, 0.5f}, reordered[2], layout[3]});
        expectParametersMatchSlots();
        EXPECT_EQ (selectedIndex(), 1);
        EXPECT_EQ (curve->draggedIndex, 1);
    }
}

TEST_F (EqualiserTest, CurveIsASampledSplineThroughThePoints)
{
    const Points layout{{0.0f, 0.2f}, {0.3f, 0.4f}, {0.6f, 0.9f}, {1.0f, 0.5f}};
    usePoints (layout);
    const float w = 448.0f, h = 108.0f;

    std::vector<juce::Point<float>> vertices;
    for (juce::Path::Iterator it (curve->curvePath); it.next();)
    {
        // Only moves and straight lines, so the path is a polyline of sampled spline points.
        ASSERT_TRUE (it.elementType == juce::Path::Iterator::startNewSubPath ||
                     it.elementType == juce::Path::Iterator::lineTo);
        vertices.push_back ({it.x1, it.y1});
    }
    ASSERT_GT (vertices.size(), 130u);
    EXPECT_EQ (vertices.front(), pixel (layout.front()));
    EXPECT_EQ (vertices.back(), pixel (layout.back()));

    for (const auto& p : layout)
    {
        const auto target = pixel (p);
        const bool passes = std::any_of (vertices.begin(), vertices.end(),
                                         [&] (auto v) { return v.getDistanceFrom (target) < 1e-3f; });
        EXPECT_TRUE (passes) << "misses the point at " << p.x;
    }

    for (size_t i = 1; i < vertices.size(); ++i)
        EXPECT_LE (vertices[i].x - vertices[i - 1].x, 0.0075f * w + 1e-3f);

    // Middle of the segment 0.3 .. 0.6: y1 + u (c1 + u (c2 + u c3)) at u = 0.5 is 0.6875.
    const auto middle = std::min_element (
        vertices.begin(), vertices.end(),
        [&] (auto a, auto b) { return std::abs (a.x - 0.45f * w) < std::abs (b.x - 0.45f * w); });
    EXPECT_NEAR (middle->x, 0.45f * w, 0.01f);
    EXPECT_NEAR (middle->y / h, 0.6875f, 1e-3f);

    // The spline overshoots beside these points; the curve stays inside the component.
    for (const float top : {0.0f, 1.0f})
    {
        const float bottom = 1.0f - top;
        // Points alternating between the top and the bottom make the spline swing past both edges;
        // the path's bounds must still lie within 0 to 108.
        usePoints ({{0.0f, 0.5f}, {0.1f, top}, {0.2f, bottom}, {0.3f, top}, {1.0f, 0.5f}});
        const auto bounds = curve->curvePath.getBounds();
        EXPECT_GE (bounds.getY(), 0.0f);
        EXPECT_LE (bounds.getBottom(), h);
    }
}

TEST_F (EqualiserTest, PaintsCentreLineCurveDotsAndSelectionInTheModeColour)
{
    const float w = 448.0f, h = 108.0f;
    const juce::Colour centreLine = juce::Colour (200, 200, 200).withAlpha (0.3f);
    const juce::Colour ring (200, 200, 0);

    struct Case
    {
        int mode;
        juce::Colour colour;
    };
    // Modes 9 and -1 fall back to the colour of mode 0.
    const Case cases[]{{0, {255, 255, 200}}, {1, {200, 255, 255}}, {2, {200, 255, 200}},
                       {3, {255, 255, 255}}, {4, {255, 155, 255}}, {5, {255, 255, 0}},
                       {9, {255, 255, 200}}, {-1, {255, 255, 200}}};

    // The renderer is returned by unique_ptr, and the Graphics is destroyed in the inner block
    // before that, so the recorded fills outlive the painting.
    const auto paintRecorded = [this]
    {
        juce::Image image (juce::Image::ARGB, curve->getWidth(), curve->getHeight(), true);
        auto renderer = std::make_unique<editortest::RecordingRenderer> (image);
        {
            juce::Graphics g (*renderer);
            curve->paint (g);
        }
        return renderer;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        usePoints ({{0.0f, 0.5f}, {0.5f, 0.25f}, {1.0f, 0.5f}});
        // Selects the middle point, so the ring is painted after its dot.
        press (pixel ({0.5f, 0.25f}));
        curve->imagingMode = c.mode;
        const auto recorded = paintRecorded();
        const auto& fills = recorded->fills;

        // Centre line, curve, three dots with the ring after the selected one.
        ASSERT_EQ (fills.size(), 6u);
        EXPECT_EQ (fills[0].colour, centreLine);
        EXPECT_NEAR (fills[0].bounds.getCentreY(), h / 2, 1e-3f);
        EXPECT_NEAR (fills[0].bounds.getWidth(), w, 1e-3f);
        EXPECT_EQ (fills[1].colour, c.colour);
        for (const size_t dot : {2u, 3u, 5u})
        {
            EXPECT_EQ (fills[dot].colour, c.colour);
            EXPECT_NEAR (fills[dot].bounds.getWidth(), w / 64, 1e-3f);
        }
        EXPECT_EQ (fills[4].colour, ring);
        // At 448 wide a dot is 448 / 64 = 7 pixels and the ring is 7 + 10 + 3.5 = 20.5.
        EXPECT_NEAR (fills[4].bounds.getWidth(), w / 64 + 10 + w / 128, 1e-3f);
        EXPECT_EQ (fills[4].bounds.getCentre(), fills[3].bounds.getCentre());
        EXPECT_EQ (fills[3].bounds.getCentre(), pixel ({0.5f, 0.25f}));
    }

    // One point: the centre line and a dot. No point: the centre line only.
    curve->imagingMode = 0;
    usePoints ({{0.7f, 0.5f}});
    const auto single = paintRecorded();
    EXPECT_EQ (single->fills.front().colour, centreLine);
    const auto dots =
        std::count_if (single->fills.begin(), single->fills.end(),
                       [w] (const auto& fill) { return std::abs (fill.bounds.getWidth() - w / 64) < 1e-3f; });
    EXPECT_EQ (dots, 1);
    EXPECT_EQ (single->fills.back().bounds.getCentre(), pixel ({0.7f, 0.5f}));
    // With numEq at 0, reloadPoints and resized leave no curve or dot, only the centre line.
    processor->setParameterValue (ParameterIds::numEq, 0.0f);
    curve->reloadPoints();
    curve->resized();
    const auto empty = paintRecorded();
    ASSERT_EQ (empty->fills.size(), 1u);
    EXPECT_EQ (empty->fills[0].colour, centreLine);
}

TEST_F (EqualiserTest, HostChangesOnTheMessageThreadMoveTheCurveAtOnce)
{
    usePoints ({{0.0f, 0.5f}, {0.2f, 0.5f}, {0.4f, 0.5f}, {0.6f, 0.5f}, {1.0f, 0.5f}});
    const auto before = curve->curvePath.getBounds();

    // Set on the message thread, the change shows in the slots at once, with no pumping; a lower y
    // is nearer the top, so the path rises.
    processor->apvts.getParameter (ParameterIds::eqY (3))->setValueNotifyingHost (0.1f);
    EXPECT_FLOAT_EQ (curve->points[3]->y, 0.1f);
    EXPECT_LT (curve->curvePath.getBounds().getY(), before.getY());

    // A host moving a point past its neighbour, x then y: the y stays with that point.
    processor->apvts.getParameter (ParameterIds::eqX (1))->setValueNotifyingHost (0.5f);
    processor->apvts.getParameter (ParameterIds::eqY (1))->setValueNotifyingHost (0.9f);
    // x 0.5 places point 1 between 0.4 and 0.6 at slot 2, and its y of 0.9 arrives there while the
    // 0.1 stays with the point at 0.6.
    expectPointsNear (slots(), {{0.0f, 0.5f}, {0.4f, 0.5f}, {0.5f, 0.9f}, {0.6f, 0.1f}, {1.0f, 0.5f}});

    // Fewer points from the host: the curve holds the first ones of the parameters.
    processor->setParameterValue (ParameterIds::numEq, 2.0f);
    // Parameters 0 and 1 remain, and parameter 1 is the point the host moved to (0.5, 0.9).
    EXPECT_EQ (curve->numPoints, 2);
    expectPointsNear (slots(), {{0.0f, 0.5f}, {0.5f, 0.9f}});
}

TEST_F (EqualiserTest, ChangesFromAnotherThreadReachTheSlotsOnlyOnTheMessageThread)
{
    usePoints ({{0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}});

    std::thread automation (
        [this] { processor->apvts.getParameter (ParameterIds::eqY (1))->setValueNotifyingHost (0.2f); });
    automation.join();
    // Right after the other thread has finished, the slot still holds the old level.
    EXPECT_FLOAT_EQ (curve->points[1]->y, 0.5f) << "taken over on the calling thread";

    EXPECT_TRUE (editortest::pumpUntil ([this] { return curve->points[1]->y == 0.2f; }, 2000));
    expectParametersMatchSlots();
}

TEST_F (EqualiserTest, DraggingWhileAnotherThreadAutomatesEndsConsistent)
{
    usePoints ({{0.0f, 0.5f}, {0.3f, 0.5f}, {0.6f, 0.5f}, {1.0f, 0.5f}});

    std::atomic<bool> running{true};
    std::thread automation (
        [this, &running]
        {
            juce::Random random (7);
            while (running)
            {
                const int i = random.nextInt (4);
                processor->apvts.getParameter (ParameterIds::eqY (i))
                    ->setValueNotifyingHost (random.nextFloat());
                if (i == 1 || i == 2)
                    processor->apvts.getParameter (ParameterIds::eqX (i))
                        ->setValueNotifyingHost (random.nextFloat());
                // numEq switches between 3 and 4 points (3 / 16 or 4 / 16), so drags run while the
                // point count changes under them.
                processor->apvts.getParameter (ParameterIds::numEq)
                    ->setValueNotifyingHost ((float) (3 + random.nextInt (2)) / 16.0f);
            }
        });

    for (int round = 0; round < 200; ++round)
    {
        const auto down = pixel ({0.3f, 0.5f});
        press (down);
        curve->mouseDrag (editortest::dragEventOn (
            *curve, down, down + juce::Point<float> ((float) (round % 40) - 20, 10), leftButton));
        editortest::pumpMessages (1);
    }

    running = false;
    automation.join();
    editortest::pumpMessages (100);

    // The slots hold the parameters' points in x order.
    auto expected = parameters();
    // The stable sort matches how the slots order points that share an x.
    std::stable_sort (expected.begin(), expected.end(), [] (auto a, auto b) { return a.x < b.x; });
    EXPECT_EQ (curve->numPoints, (int) processor->getParameterValue (ParameterIds::numEq));
    expectPointsNear (slots(), expected);
}

TEST_F (EqualiserTest, StopsListeningWhenDeleted)
{
    struct CountingEqualiser : Equaliser
    {
        using Equaliser::Equaliser;
        void parameterChanged (const juce::String&, float) override { ++changes; }
        std::atomic<int> changes{0};
    };

    // A listener left registered reaches whatever is built next at the deleted one's address, as
    // when a host reopens the editor: the next one is built there on purpose, listening to nothing.
    alignas (CountingEqualiser) std::byte storage[sizeof (CountingEqualiser)];
    auto* deleted = new (storage) CountingEqualiser (*processor);
    deleted->attachToParameters();
    processor->setEqPoint (1, {0.4f, 0.3f});
    // setEqPoint writes both the x and the y parameter, one notification each.
    EXPECT_EQ (deleted->changes, 2) << "the x and the y of point 1";
    deleted->~CountingEqualiser();

    auto* next = new (storage) CountingEqualiser (*processor);
    processor->setEqPoint (1, {0.5f, 0.6f});
    processor->setParameterValue (ParameterIds::numEq, 5.0f);
    // The same check for a change made on another thread.
    std::thread automation ([this] { processor->setEqPoint (2, {0.6f, 0.7f}); });
    automation.join();
    EXPECT_EQ (next->changes, 0);
    next->~CountingEqualiser();
}

TEST_F (EditorFixture, EqualiserPanelHoldsTheCurveEditorAtItsSize)
{
    processor->setEqPoint (1, {0.5f, 0.2f});
    processor->setParameterValue (ParameterIds::numEq, 3.0f);
    // Set before the editor opens, so the curve reads mode 3 from the start.
    processor->setParameterValue (ParameterIds::imaging, 3.0f);
    const auto editor = openEditor();
    auto& panel = *editor->equaliserPanel;
    auto& curve = *panel.curveEditor;

    ASSERT_EQ (panel.getNumChildComponents(), 1);
    EXPECT_EQ (panel.getChildComponent (0), &curve);
    EXPECT_EQ (curve.getName(), "equaliser");
    EXPECT_TRUE (curve.isVisible());
    EXPECT_EQ (curve.imagingMode.load(), 3);

    // The curve editor listens from the start and has read the points.
    ASSERT_EQ (curve.numPoints, 3);
    EXPECT_FLOAT_EQ (curve.points[1]->y, 0.2f);

    float firstPeak = -1.0f;
    for (const int width : {512, 1024, 256})
    {
        SCOPED_TRACE (width);
        // The height follows the editor's aspectRatio, so the curve's proportions hold at every
        // width.
        editor->setSize (width, juce::roundToInt ((float) width / editor->aspectRatio));
        EXPECT_EQ (curve.getBounds(), panel.getLocalBounds());
        const auto path = curve.curvePath.getBounds();
        EXPECT_NEAR (path.getX(), 0.0f, 1e-3f);
        EXPECT_NEAR (path.getRight(), (float) panel.getWidth(), 1e-3f);
        // The curve's peak stays at the same fraction of the height.
        const float peak = path.getY() / (float) panel.getHeight();
        if (firstPeak < 0.0f)
            firstPeak = peak;
        EXPECT_NEAR (peak, firstPeak, 0.01f);
        // Point 1 sits at y 0.2, so the top of the curve lies above 0.2 of the height.
        EXPECT_LT (peak, 0.2f);
    }
}

// The gestures as the window system delivers them: through the editor window's peer, at window
// positions, so nothing drawn over the equaliser may take them.
TEST_F (EditorFixture, GesturesThroughTheWindowReachTheCurve)
{
    const auto editor = openEditor();
    editortest::openInWindow (*editor);
    auto& curve = *editor->equaliserPanel->curveEditor;
    // Converts a fraction of the curve's size into a position in the editor window's coordinates,
    // the form moveMouseWithin takes.
    const auto at = [&] (float x, float y)
    {
        return curve.localPointToGlobal (
                   juce::Point<float> (x * (float) curve.getWidth(), y * (float) curve.getHeight())) -
               editor->getScreenPosition().toFloat();
    };
    const juce::ModifierKeys left{juce::ModifierKeys::leftButtonModifier};
    // Move there with no button, press with the given modifiers, then move again with none, which
    // releases the button.
    const auto click = [&] (juce::Point<float> position, juce::ModifierKeys modifiers)
    {
        editortest::moveMouseWithin (*editor, position);
        editortest::moveMouseWithin (*editor, position, modifiers);
        editortest::moveMouseWithin (*editor, position);
    };
    const auto point = [this] (int i) { return processor->getEqPoint (i); };

    // A click on the middle of the default flat line adds a third point, at index 1.
    click (at (0.5f, 0.5f), left);
    ASSERT_EQ (processor->getParameterValue (ParameterIds::numEq), 3.0f);
    EXPECT_NEAR (point (1).x, 0.5f, 0.01f);

    // The button goes down on the new point and stays down through the moves; the last move
    // carries no button and ends the drag at (0.35, 0.25).
    editortest::moveMouseWithin (*editor, at (0.5f, 0.5f), left);
    for (const float x : {0.45f, 0.4f, 0.35f})
        editortest::moveMouseWithin (*editor, at (x, 0.25f), left);
    editortest::moveMouseWithin (*editor, at (0.35f, 0.25f));
    EXPECT_NEAR (point (1).x, 0.35f, 0.01f);
    EXPECT_NEAR (point (1).y, 0.25f, 0.02f);

    {
        // The window system reports keys held as the state of the keyboard.
        const editortest::ScopedModifiers altHeld (juce::ModifierKeys (juce::ModifierKeys::altModifier));
        // With alt held the click resets the point's level to 0.5 and keeps its x.
        click (at (0.35f, 0.25f), left);
    }
    EXPECT_FLOAT_EQ (point (1).y, 0.5f);

    // A right-click deletes point 1, so the end point (1, 0.5) takes index 1 and numEq falls to 2.
    click (at (0.35f, 0.5f), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (processor->getParameterValue (ParameterIds::numEq), 2.0f);
    EXPECT_EQ (point (1), juce::Point<float> (1.0f, 0.5f));
}
