// The editor window: size from the stored height, the layout table at several scales, resize
// limits and aspect ratio, the stored height across editors, child order and the 60 ms timer.

#include "EditorTestSupport.h"

#include "editor/FaceGeometry.h"
#include "engine/ParameterTable.h"
#include "tools/artwork/ArtworkLayout.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

namespace
{
// Each table row pairs a component with a label that is only printed when its bounds check fails,
// so a mismatch names the child instead of an index.
struct PlacedChild
{
    const char* name;
    juce::Component* component;
};

// The children of the layout table, in table order.
std::vector<PlacedChild> placedChildren (AmplioraProAudioProcessorEditor& editor)
{
    // The order here must match every LayoutCase bounds list entry by entry. The panels are
    // reached through their owning pointers, so these raw pointers are only valid while the editor
    // is open.
    return { { "activeButton", &editor.activeButton },
             { "infoButton", &editor.infoButton },
             { "algoKnob", &editor.algoKnob },
             { "punchKnob", &editor.punchKnob },
             { "sizzleKnob", &editor.sizzleKnob },
             { "shapeKnob", &editor.shapeKnob },
             { "widthSlider", &editor.widthSlider },
             { "gainSlider", &editor.gainSlider },
             { "eqGainSlider", &editor.eqGainSlider },
             { "menuButton", &editor.menuButton },
             { "mainPanel", editor.mainPanel.get() },
             { "widthPanel", editor.widthPanel.get() },
             { "shapePanel", editor.shapePanel.get() },
             { "equaliserPanel", editor.equaliserPanel.get() },
             { "eqLabel", &editor.eqLabel } };
}

// One opening of the editor: storedHeight is written to the processor before opening, and width,
// height and scale are what the editor must then report.
struct LayoutCase
{
    int storedHeight;
    int width;
    int height;
    float scale;
    std::vector<juce::Rectangle<int>> bounds; // in the order of placedChildren
};

// In every row, scale is the editor width over the 1024-pixel design width: 512 / 1024 = 0.5 and
// 1024 / 1024 = 1. At scale 1 the expected rectangles are simply the face constants.
const std::vector<LayoutCase> layoutCases {
    // First opening: half the design size; ties round to the even integer.
    { 0, 512, 624, 0.5f, { { 446, 23, 41, 41 }, { 34, 23, 41, 41 }, { 438, 102, 53, 53 }, { 438, 202, 53, 53 },
                           { 438, 302, 53, 53 }, { 438, 402, 53, 53 }, { 96, 429, 320, 42 }, { 32, 104, 40, 312 },
                           { 488, 488, 16, 112 }, { 34, 448, 42, 20 }, { 96, 64, 320, 320 }, { 96, 400, 320, 16 },
                           { 440, 438, 48, 48 }, { 32, 492, 448, 108 }, { 28, 604, 456, 12 } } },
    // 600 x 0.8205128 = 492.3 is truncated; s = 492 / 1024.
    { 600, 492, 600, 0.48046875f, { { 429, 22, 39, 39 }, { 33, 22, 39, 39 }, { 420, 98, 51, 51 }, { 420, 194, 51, 51 },
                                    { 420, 290, 51, 51 }, { 420, 386, 51, 51 }, { 92, 412, 307, 40 },
                                    { 31, 100, 38, 300 }, { 468, 469, 16, 108 }, { 33, 431, 40, 19 },
                                    { 92, 62, 308, 308 }, { 92, 384, 308, 15 }, { 423, 421, 46, 46 },
                                    { 31, 473, 430, 104 }, { 27, 580, 438, 12 } } },
    // Full size: every child at its design rectangle.
    { 1248, 1024, 1248, 1.0f, { face::activeButton, face::infoButton, face::algoKnob, face::punchKnob,
                                face::sizzleKnob, face::shapeKnob, face::widthSlider, face::gainSlider,
                                face::eqGainSlider, face::menuButton, face::mainPanel, face::widthPanel,
                                face::shapePanel, face::equaliserPanel, face::eqLabel } },
};

// Google Test finds this overload through argument-dependent lookup and uses it to name a failing
// parameter, so a failure shows the stored height rather than a byte dump of the whole case.
void PrintTo (const LayoutCase& layout, std::ostream* stream)
{
    *stream << "stored height " << layout.storedHeight;
}

// Adds nothing to the fixture except the parameter, so each instance gets a fresh processor from
// EditorFixture::SetUp.
class EditorLayoutTest : public EditorFixture, public testing::WithParamInterface<LayoutCase>
{
};
} // namespace

TEST_P (EditorLayoutTest, OpensAtStoredHeightWithLayoutTable)
{
    const auto& expected = GetParam();
    // The height is written before openEditor because the editor takes its opening size from it.
    processor->uiHeight = expected.storedHeight;

    const auto editor = openEditor();

    EXPECT_EQ (editor->getWidth(), expected.width);
    EXPECT_EQ (editor->getHeight(), expected.height);
    // The scale is checked in three places because the slider look-and-feel and the frequency
    // label each keep their own copy, and a layout that forgot one would draw it at the wrong
    // size.
    EXPECT_FLOAT_EQ (editor->scale, expected.scale);
    EXPECT_FLOAT_EQ (editor->sliderLookAndFeel->scale, expected.scale);
    EXPECT_FLOAT_EQ (editor->eqLabel.scale, expected.scale);

    const auto children = placedChildren (*editor);
    // An assertion rather than an expectation, so a row with the wrong number of rectangles stops
    // before the loop indexes past the shorter list.
    ASSERT_EQ (children.size(), expected.bounds.size());
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ (children[i].component->getBounds(), expected.bounds[i]) << children[i].name;

    // The equaliser curve always fills its panel.
    EXPECT_EQ (editor->equaliserPanel->curveEditor->getBounds(), editor->equaliserPanel->getLocalBounds());

    // Layouts of an editor that is not shown yet leave the stored height alone.
    EXPECT_EQ (processor->uiHeight.load(), expected.storedHeight);
}

// Instances are named from the stored height (Height0, Height600, Height1248), so no two cases may
// share a storedHeight.
INSTANTIATE_TEST_SUITE_P (StoredHeights, EditorLayoutTest, testing::ValuesIn (layoutCases),
                          [] (const auto& testInfo) { return "Height" + std::to_string (testInfo.param.storedHeight); });

namespace
{
// What a linear slider's look depends on: its thumb radius and where each value puts the thumb.
struct LinearSliderGeometry
{
    juce::String name;
    int thumbRadius;
    std::vector<float> positions;

    // Positions are compared with exact float equality, so two layouts match only when every thumb
    // lands on the very same coordinate.
    bool operator== (const LinearSliderGeometry& other) const
    {
        return name == other.name && thumbRadius == other.thumbRadius && positions == other.positions;
    }
};

void PrintTo (const LinearSliderGeometry& geometry, std::ostream* stream)
{
    *stream << geometry.name << ": radius " << geometry.thumbRadius << ", positions";
    for (const auto position : geometry.positions)
        *stream << " " << position;
}

// Always returns the three linear sliders in the same order (width, gain, EQ gain), so two results
// can be compared with vector equality, element by element.
std::vector<LinearSliderGeometry> linearSliderGeometry (AmplioraProAudioProcessorEditor& editor)
{
    std::vector<LinearSliderGeometry> result;
    for (auto* slider : {&editor.widthSlider, &editor.gainSlider, &editor.eqGainSlider})
    {
        LinearSliderGeometry geometry{
            slider->getName(), editor.sliderLookAndFeel->getSliderThumbRadius (*slider), {}};
        // Four sample values are enough to tell both ends of the travel and its spacing apart. A
        // layout that moved or stretched the track changes at least one of them.
        for (const auto value : {0.0, 0.25, 0.5, 1.0})
            geometry.positions.push_back (slider->getPositionOfValue (value));
        result.push_back (geometry);
    }
    return result;
}
} // namespace

// A host restoring a project resizes the window in one step; it must look exactly like a
// window opened at that size, growing or shrinking.
TEST_F (EditorFixture, OneStepResizeLaysOutTheSlidersLikeOpeningAtThatSize)
{
    struct ResizeCase
    {
        int openedHeight, resizedHeight;
    };
    // The cases grow the window from half size to full size, shrink it back, and go between two
    // heights that are neither.
    for (const auto& resize : {ResizeCase{624, 1248}, ResizeCase{1248, 624}, ResizeCase{600, 975}})
    {
        SCOPED_TRACE (juce::String (resize.openedHeight) + " -> " + juce::String (resize.resizedHeight));

        processor->uiHeight = resize.resizedHeight;
        // The reference editor is a temporary, so it is closed at the end of this statement,
        // before the editor under test opens on the same processor.
        const auto expected = linearSliderGeometry (*openEditor());

        processor->uiHeight = resize.openedHeight;
        const auto editor = openEditor();
        const auto before = linearSliderGeometry (*editor);
        // The width is truncated in the same way as when an editor opens at a stored height, so
        // the resized window has exactly the size the reference editor opened at.
        editor->setSize ((int) ((float) resize.resizedHeight * editor->aspectRatio), resize.resizedHeight);

        // Guards the next check: if the sizes gave identical geometry, the equality below would
        // pass without the resize doing anything.
        EXPECT_NE (before, expected);
        EXPECT_EQ (linearSliderGeometry (*editor), expected);
    }
}

// The face's scale marks are drawn where the artwork generator expects the thumbs: at full
// size each linear slider's thumb must sit exactly there at the ends of its travel.
TEST_F (EditorFixture, SliderThumbsTravelBetweenTheArtworksMarks)
{
    // At full size, editor pixels equal design pixels, so the thumb centres can be compared with
    // the artwork coordinates without any scaling.
    processor->uiHeight = 1248;
    const auto editor = openEditor();

    struct TravelCase
    {
        SnapSlider* slider;
        artwork::layout::SliderTravel travel;
    };
    const TravelCase cases[] { { &editor->widthSlider, artwork::layout::widthTravel() },
                               { &editor->gainSlider, artwork::layout::gainTravel() },
                               { &editor->eqGainSlider, artwork::layout::eqGainTravel() } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slider->getName());
        const auto bounds = c.slider->getBounds().toFloat();
        // getPositionOfValue returns an offset along the slider's own axis, relative to its
        // bounds. Adding it to the bounds origin on that axis, and taking the bounds centre on the
        // other axis, gives the thumb centre in editor coordinates.
        const auto thumbCentre = [&] (double value)
        {
            const auto position = (float) c.slider->getPositionOfValue (value);
            return c.slider->isHorizontal() ? juce::Point<float> (bounds.getX() + position, bounds.getCentreY())
                                            : juce::Point<float> (bounds.getCentreX(), bounds.getY() + position);
        };

        EXPECT_EQ (thumbCentre (0.0), c.travel.minimum);
        EXPECT_EQ (thumbCentre (1.0), c.travel.maximum);
        // The midpoint checks that the travel in between is linear like the artwork's, not only
        // that the ends agree.
        EXPECT_EQ (thumbCentre (0.5), c.travel.at (0.5f));
    }
}

TEST_F (EditorFixture, BackgroundFixesAspectRatioAndResizeLimits)
{
    const auto editor = openEditor();

    EXPECT_EQ (editor->backgroundWidth, 1024);
    EXPECT_EQ (editor->backgroundHeight, 1248);
    // 1024 / 1248 = 0.8205128, the width-to-height ratio of the background.
    EXPECT_FLOAT_EQ (editor->aspectRatio, 0.8205128f);
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), (double) editor->aspectRatio);
    EXPECT_EQ (constrainer->getMinimumWidth(), 256);
    EXPECT_EQ (constrainer->getMinimumHeight(), 256);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1024);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1248);

    struct ResizeCase
    {
        juce::Rectangle<int> request;
        bool stretchingBottom, stretchingRight;
        juce::Rectangle<int> result;
    };
    // Worked numbers: the 256 minimum width gives 256 × 1248 / 1024 = 312 high. A width of 800
    // gives 800 × 1248 / 1024 = 975. A height of 700 gives 700 × 1024 / 1248 ≈ 574.4, which
    // becomes 574.
    const ResizeCase cases[] {
        { { 0, 0, 2000, 2000 }, true, true, { 0, 0, 1024, 1248 } }, // capped at the design size
        { { 0, 0, 100, 100 }, true, true, { 0, 0, 256, 312 } },     // minimum width, ratio kept
        { { 0, 0, 800, 624 }, false, true, { 0, 0, 800, 975 } },    // dragging the right edge
        { { 0, 0, 512, 700 }, true, false, { 0, 0, 574, 700 } },    // dragging the bottom edge
    };

    for (const auto& resize : cases)
    {
        // Each request starts from the same half-size window, so the result of one case cannot
        // carry into the next.
        editor->setSize (512, 624);
        constrainer->setBoundsForComponent (editor.get(), resize.request, false, false, resize.stretchingBottom,
                                            resize.stretchingRight);
        // Only the size is compared, because the constrainer may also move the component while
        // keeping the ratio.
        EXPECT_EQ (editor->getBounds().withZeroOrigin(), resize.result) << resize.request.toString();
    }
}

// JUCE's Standalone window puts the editor below its audio settings bar: the background must
// still fill the editor from its own top-left corner.
TEST_F (EditorFixture, BackgroundFillsTheEditorWhereverItIsPlaced)
{
    const auto editor = openEditor();
    // Calls the editor's own paint into a fully transparent ARGB image, so only the background
    // drawing is measured and children are left out.
    const auto paintAt = [&] (juce::Point<int> position)
    {
        editor->setTopLeftPosition (position);
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        {
            juce::Graphics g (image);
            editor->paint (g);
        }
        return image;
    };

    const auto countPixels = [] (const juce::Image& image, const std::function<bool (int, int)>& test)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += test (x, y) ? 1 : 0;
        return count;
    };

    // The face picture is opaque except over the three OpenGL displays, which show through it:
    // every other pixel of the editor gets painted.
    const juce::Rectangle<int> displays[] = {editor->mainPanel->getBounds(), editor->widthPanel->getBounds(),
                                             editor->equaliserPanel->getBounds()};
    // A positive margin grows each display area and a negative margin shrinks it. The two checks
    // below use +1 and -1, so a one-pixel band along each display edge is left out of both and
    // edge rounding cannot fail them.
    const auto within = [&] (int x, int y, int margin)
    {
        for (const auto& display : displays)
            if (display.expanded (margin).contains (x, y))
                return true;
        return false;
    };
    // The painting at the origin is the reference. The other positions include a 32-pixel drop,
    // like a bar above the editor, and an uneven offset.
    const auto atOrigin = paintAt ({0, 0});
    for (const auto position : {juce::Point<int> (0, 0), juce::Point<int> (0, 32), juce::Point<int> (17, 5)})
    {
        const auto placed = paintAt (position);
        // Outside the displays, not one pixel may stay transparent.
        EXPECT_EQ (countPixels (placed, [&] (int x, int y)
                                { return ! within (x, y, 1) && placed.getPixelAt (x, y).getAlpha() == 0; }),
                   0)
            << position.toString();
        // Inside the displays, every pixel must stay transparent so the OpenGL output shows
        // through.
        EXPECT_EQ (countPixels (placed, [&] (int x, int y)
                                { return within (x, y, -1) && placed.getPixelAt (x, y).getAlpha() != 0; }),
                   0)
            << position.toString();
        // The picture must not depend on where the editor sits in its parent, so each placed
        // painting must match the reference pixel for pixel.
        const auto differing = countPixels (
            placed, [&] (int x, int y) { return placed.getPixelAt (x, y) != atOrigin.getPixelAt (x, y); });
        EXPECT_EQ (differing, 0) << position.toString();
    }
}

TEST_F (EditorFixture, StoredHeightCarriesOverToTheNextEditor)
{
    {
        const auto editor = openEditor();
        editor->setVisible (true);
        // A visible editor stores its new height as soon as it is resized.
        editor->setSize (656, 800);
        EXPECT_EQ (processor->uiHeight.load(), 800);

        // While hidden a resize is not stored, but closing stores the last height.
        editor->setVisible (false);
        editor->setSize (574, 700);
        EXPECT_EQ (processor->uiHeight.load(), 800);
    }
    // The editor closed at the end of the block above, and closing stored the last height, 700,
    // even though that resize happened while it was hidden.
    EXPECT_EQ (processor->uiHeight.load(), 700);

    // Heights whose width is truncated (800 x 0.8205128 = 656.4) or that the constrainer
    // rounded (width 656 gives 799.5 - a hair, so 799) open unchanged, again and again.
    for (const int height : { 700, 800, 799, 975, 312, 1248 })
    {
        processor->uiHeight = height;
        // Opening three times in a row checks that opening neither changes the size nor writes
        // back a drifted height, which would make the size creep over repeated sessions.
        for (int opening = 0; opening < 3; ++opening)
        {
            const auto next = openEditor();
            EXPECT_EQ (next->getWidth(), (int) ((float) height * next->aspectRatio)) << height;
            EXPECT_EQ (next->getHeight(), height);
        }
        EXPECT_EQ (processor->uiHeight.load(), height);
    }

    // A stored height outside the limits opens at the nearest size within them.
    const std::pair<int, juce::Rectangle<int>> outside[] { { 256, { 256, 312 } }, { 100, { 256, 312 } },
                                                            { 2000, { 1024, 1248 } } };
    // A height of 256 or 100 would give a width below the 256 minimum (256 × 0.8205 ≈ 210), so the
    // editor opens at the minimum size 256 × 312. A height of 2000 is capped at the design size.
    for (const auto& [height, size] : outside)
    {
        processor->uiHeight = height;
        const auto next = openEditor();
        EXPECT_EQ (next->getLocalBounds(), size) << height;
    }
}

TEST_F (EditorFixture, ChildrenStackInConstructionOrder)
{
    const auto editor = openEditor();

    // Back to front, as the editor stacks them. This differs from the layout table: the EQ gain
    // slider comes before the gain slider, and the shape panel is last, so it is drawn over
    // everything.
    const std::vector<juce::Component*> backToFront {
        &editor->activeButton, &editor->infoButton,   &editor->algoKnob,          &editor->punchKnob,
        &editor->sizzleKnob,   &editor->shapeKnob,    &editor->widthSlider,       &editor->eqGainSlider,
        &editor->gainSlider,   editor->mainPanel.get(), editor->widthPanel.get(), editor->equaliserPanel.get(),
        &editor->eqLabel,      &editor->valueLabel,   &editor->menuButton,        editor->shapePanel.get()
    };

    // Only the listed children are kept, in the editor's order, so any other child the editor
    // holds does not affect the comparison.
    std::vector<juce::Component*> own;
    for (auto* child : editor->getChildren())
        if (std::find (backToFront.begin(), backToFront.end(), child) != backToFront.end())
            own.push_back (child);

    EXPECT_EQ (own, backToFront);

    // The controls carry their parameter names. The frequency label is expected to have an empty
    // name.
    const std::vector<std::pair<juce::Component*, juce::String>> names {
        { &editor->activeButton, "parActive" },   { &editor->infoButton, "parInfo" },
        { &editor->algoKnob, "parAlgo" },          { &editor->punchKnob, "parPunch" },
        { &editor->sizzleKnob, "parSizzle" },      { &editor->shapeKnob, "parShape" },
        { &editor->widthSlider, "parStereoWidth" }, { &editor->eqGainSlider, "parEQGain" },
        { &editor->gainSlider, "parGain" },        { editor->mainPanel.get(), "mainPanel" },
        { editor->widthPanel.get(), "widthPanel" }, { editor->equaliserPanel.get(), "equaliserPanel" },
        { &editor->menuButton, "parMenuBox" },     { &editor->eqLabel, "" },
        { editor->equaliserPanel->curveEditor.get(), "equaliser" },
    };
    for (const auto& [component, name] : names)
        EXPECT_EQ (component->getName(), name);

    EXPECT_FALSE (editor->valueLabel.isVisible());
    EXPECT_FALSE (editor->shapePanel->isVisible());
    for (auto* popUp : { static_cast<juce::Component*> (&editor->valueLabel),
                         static_cast<juce::Component*> (editor->shapePanel.get()) })
    {
        // Both flags start as true, so the check fails unless the getter actually reports that
        // neither the pop-up nor its children take clicks. With both off, clicks pass through to
        // the controls under a pop-up.
        bool self = true, children = true;
        popUp->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
    }
    EXPECT_EQ (editor->valueLabel.findColour (juce::Label::backgroundColourId), juce::Colour (0xc0301010));
    EXPECT_EQ (editor->eqLabel.frequencies, (std::vector<int> { 50, 100, 250, 500, 1000, 2000, 4000, 8000, 16000 }));
}

TEST_F (EditorFixture, LayoutHidesPopUpsAndRequestsSurfaceClears)
{
    const auto editor = openEditor();
    editor->showValueLabel (editor->gainSlider);
    editor->shapePanel->setVisible (true);
    editor->glClearFrames = 7;

    // Any layout, here a resize, must hide both pop-ups and set the clear counter to 2. The
    // counter is set rather than added to, since 7 becomes 2.
    editor->setSize (656, 800);

    EXPECT_FALSE (editor->valueLabel.isVisible());
    EXPECT_FALSE (editor->shapePanel->isVisible());
    EXPECT_EQ (editor->glClearFrames.load(), 2);
}

TEST_F (EditorFixture, TimerRetiresPopUps)
{
    const auto editor = openEditor();
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 60);

    // The synchronous notification makes the knob's listener show both the shape panel and the
    // value label before setValue returns.
    editor->shapeKnob.setValue (0.4, juce::sendNotificationSync);
    ASSERT_TRUE (editor->shapePanel->isVisible());
    ASSERT_TRUE (editor->valueLabel.isVisible());

    for (int tick = 1; tick < 30; ++tick)
        editor->timerCallback();
    EXPECT_TRUE (editor->shapePanel->isVisible());
    editor->timerCallback(); // 1.8 s after the change
    EXPECT_FALSE (editor->shapePanel->isVisible());

    for (int tick = 30; tick < 99; ++tick)
        editor->timerCallback();
    EXPECT_TRUE (editor->valueLabel.isVisible());
    editor->timerCallback(); // 6 s after the value was shown
    EXPECT_FALSE (editor->valueLabel.isVisible());
}

TEST_F (EditorFixture, TimerFollowsStateRestoreAndNewContext)
{
    // The parameter is set before opening because the editor applies the imaging style when it is
    // created.
    processor->setParameterValue (ParameterIds::imaging, 2.0f);
    const auto editor = openEditor();
    auto& curve = *editor->equaliserPanel->curveEditor;
    EXPECT_EQ (editor->mainPanel->imagingMode.load(), 2);
    EXPECT_EQ (editor->equaliserPanel->imagingMode.load(), 2);
    EXPECT_EQ (curve.imagingMode.load(), 2);

    // A parameter change alone does not switch the style; a restore does, within one tick.
    processor->setParameterValue (ParameterIds::imaging, 4.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->mainPanel->imagingMode.load(), 2);

    processor->stateRestored = true;
    editor->timerCallback();
    // The timer consumes the restore flag, so one restore switches the style only once.
    EXPECT_FALSE (processor->stateRestored.load());
    EXPECT_EQ (editor->mainPanel->imagingMode.load(), 4);
    EXPECT_EQ (editor->equaliserPanel->imagingMode.load(), 4);
    EXPECT_EQ (curve.imagingMode.load(), 4);

    // Values beyond the six styles show the last one.
    processor->setParameterValue (ParameterIds::imaging, 16.0f);
    processor->stateRestored = true;
    editor->timerCallback();
    EXPECT_EQ (editor->mainPanel->imagingMode.load(), 5);
    EXPECT_EQ (curve.imagingMode.load(), 5);

    // A new OpenGL context asks for one layout.
    editor->showValueLabel (editor->gainSlider);
    editor->glClearFrames = 0;
    // The flag is consumed in the same way as the restore flag. The label, the counter and the
    // flag together show that one layout ran.
    editor->mainPanel->glContextCreated = true;
    editor->timerCallback();
    EXPECT_FALSE (editor->mainPanel->glContextCreated.load());
    EXPECT_FALSE (editor->valueLabel.isVisible());
    EXPECT_EQ (editor->glClearFrames.load(), 2);
}

TEST (EditorImagingMode, ParameterValuesMapToTheSixStyles)
{
    // Fractions are dropped (2.9 gives 2) and values past the last style are clamped to 5.
    const std::pair<float, int> cases[] { { 0.0f, 0 }, { 2.9f, 2 }, { 5.0f, 5 }, { 5.5f, 5 }, { 16.0f, 5 } };
    for (const auto& [value, mode] : cases)
        EXPECT_EQ (imagingModeFromParameter (value), mode) << value;
}
