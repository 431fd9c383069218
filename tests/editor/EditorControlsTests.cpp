// The nine controls: settings and bindings, value texts, the value pop-up, snapping, the return
// to the default value, the hover handlers, and changes arriving from another thread.

#include "EditorTestSupport.h"

#include "engine/ParameterTable.h"

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace
{
constexpr float eqGainDefault = 5.0f / 11.0f;

void setParameterFromAnotherThread (AmplioraProAudioProcessor& processor, const juce::String& id, float normalised)
{
    std::thread automation ([&] { processor.apvts.getParameter (id)->setValueNotifyingHost (normalised); });
    automation.join();
}
} // namespace

TEST_F (EditorFixture, ControlsCarryTheirSettingsAndBindings)
{
    const auto editor = openEditor();
    auto& e = *editor;

    struct KnobCase
    {
        SnapSlider* knob;
        juce::LookAndFeel* lookAndFeel;
        double maximum, interval, value;
    };
    const KnobCase knobs[] { { &e.algoKnob, e.rotSelectorTick.get(), 3.0, 1.0, 0.0 },
                             { &e.punchKnob, e.rotaryTick.get(), 1.0, 0.0, 0.5 },
                             { &e.sizzleKnob, e.rotaryTick.get(), 1.0, 0.0, 0.0 },
                             { &e.shapeKnob, e.rotaryTick.get(), 1.0, 0.0, 0.0 } };
    for (const auto& k : knobs)
    {
        SCOPED_TRACE (k.knob->getName());
        EXPECT_EQ (k.knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (k.knob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&k.knob->getLookAndFeel(), k.lookAndFeel);
        EXPECT_EQ (k.knob->thumbImage, nullptr);
        const auto rotary = k.knob->getRotaryParameters();
        EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::degreesToRadians (215.0f));
        EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::degreesToRadians (505.0f));
        EXPECT_TRUE (rotary.stopAtEnd);
        EXPECT_EQ (k.knob->getMinimum(), 0.0);
        EXPECT_EQ (k.knob->getMaximum(), k.maximum);
        EXPECT_EQ (k.knob->getInterval(), k.interval);
        EXPECT_DOUBLE_EQ (k.knob->getValue(), k.value);
    }

    struct LinearCase
    {
        SnapSlider* slider;
        const juce::Image* thumb;
        juce::Slider::SliderStyle style;
        int thumbWidth, thumbHeight;
        double value;
    };
    const LinearCase linears[] { { &e.widthSlider, &e.puckHoriImage, juce::Slider::LinearHorizontal, 86, 64, 0.5 },
                                 { &e.eqGainSlider, &e.puckEQImage, juce::Slider::LinearVertical, 28, 37, eqGainDefault },
                                 { &e.gainSlider, &e.puckVertImage, juce::Slider::LinearVertical, 64, 86, 0.5 } };
    for (const auto& l : linears)
    {
        SCOPED_TRACE (l.slider->getName());
        EXPECT_EQ (l.slider->getSliderStyle(), l.style);
        EXPECT_EQ (l.slider->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&l.slider->getLookAndFeel(), e.sliderLookAndFeel.get());
        ASSERT_EQ (l.slider->thumbImage, l.thumb);
        EXPECT_EQ (l.thumb->getWidth(), l.thumbWidth);
        EXPECT_EQ (l.thumb->getHeight(), l.thumbHeight);
        EXPECT_FALSE (l.slider->getSliderSnapsToMousePosition());
        EXPECT_EQ (l.slider->getMaximum(), 1.0);
        EXPECT_EQ (l.slider->getInterval(), 0.0);
        EXPECT_NEAR (l.slider->getValue(), l.value, 1e-7);
    }

    // Every slider returns to its parameter's default on double-click or Alt-click.
    const std::pair<SnapSlider*, double> defaults[] { { &e.algoKnob, 0.0 },    { &e.punchKnob, 0.5 },
                                                      { &e.sizzleKnob, 0.0 },  { &e.shapeKnob, 0.0 },
                                                      { &e.widthSlider, 0.5 }, { &e.gainSlider, 0.5 },
                                                      { &e.eqGainSlider, eqGainDefault } };
    for (const auto& [slider, value] : defaults)
    {
        EXPECT_TRUE (slider->isDoubleClickReturnEnabled()) << slider->getName();
        EXPECT_NEAR (slider->getDoubleClickReturnValue(), value, 1e-7) << slider->getName();
    }

    for (auto* toggle : { &e.activeButton, &e.infoButton })
        EXPECT_TRUE (toggle->getClickingTogglesState()) << toggle->getName();
    EXPECT_TRUE (e.activeButton.getToggleState());  // "parActive" 1
    EXPECT_FALSE (e.infoButton.getToggleState());   // "parInfo" 0
    EXPECT_FALSE (e.menuButton.getClickingTogglesState());

    // Colours of the look-and-feels, as the controls find them: the knob centre line, the
    // linear sliders' track and thumb shadows; the algorithm dot keeps JUCE's thumb colour.
    EXPECT_EQ (e.punchKnob.findColour (juce::Slider::thumbColourId), juce::Colour (0xff80c0ff));
    EXPECT_EQ (e.algoKnob.findColour (juce::Slider::thumbColourId), juce::Colour (0xff42a2c8));
    for (auto* slider : { &e.widthSlider, &e.gainSlider, &e.eqGainSlider })
    {
        EXPECT_EQ (slider->findColour (juce::Slider::backgroundColourId), juce::Colour (0xff000000));
        EXPECT_EQ (slider->findColour (juce::Slider::trackColourId), juce::Colour (0xff000000));
    }
    EXPECT_TRUE (e.activeButton.getDownImage().isValid());
    EXPECT_EQ (e.menuButton.getNormalImage().getBounds(), e.menuOffImage.getBounds());
    EXPECT_EQ (e.menuButton.getDownImage().getBounds(), e.menuOnImage.getBounds());
}

// Opening shows no value pop-up and hands nothing to the parameters. A host's values may reach
// the processor only after the window opened (a VST3 host delivers them with the next block):
// they must stay, not be overwritten by what the controls held before.
TEST_F (EditorFixture, OpeningNeitherShowsAPopUpNorChangesValues)
{
    {
        const auto editor = openEditor(); // every control at its default
        editortest::pumpMessages (300);
        EXPECT_FALSE (editor->valueLabel.isVisible()) << editor->valueLabel.getText();
        EXPECT_FALSE (editor->shapePanel->isVisible());
    }

    const std::pair<juce::String, float> hostValues[]{{ParameterIds::gain, 0.8f},
                                                      {ParameterIds::stereoWidth, 0.2f},
                                                      {ParameterIds::eqGain, 0.9f},
                                                      {ParameterIds::punch, 0.3f}};
    const auto editor = openEditor();
    for (const auto& [id, value] : hostValues)
        setParameterFromAnotherThread (*processor, id, value);
    // The controls follow once their updates are dispatched; a slow machine may take a while.
    EXPECT_TRUE (editortest::pumpUntil (
        [&] { return std::abs (editor->gainSlider.getValue() - 0.8) < 1.0e-6; }, 10000));
    editortest::pumpMessages (100);

    for (const auto& [id, value] : hostValues)
        EXPECT_FLOAT_EQ (processor->getParameterValue (id), value) << id;
    EXPECT_FLOAT_EQ ((float) editor->gainSlider.getValue(), 0.8f);
    EXPECT_FLOAT_EQ ((float) editor->widthSlider.getValue(), 0.2f);
    EXPECT_FLOAT_EQ ((float) editor->eqGainSlider.getValue(), 0.9f);
}

TEST_F (EditorFixture, ValueTextsInUserUnits)
{
    const auto editor = openEditor();

    struct TextCase
    {
        juce::String id;
        float value;
        const char* text;
    };
    const TextCase cases[] {
        { ParameterIds::active, 1.0f, "on" },
        { ParameterIds::active, 0.5f, "on" },
        { ParameterIds::active, 0.49f, "off" },
        { ParameterIds::info, 0.0f, "off" },
        { ParameterIds::gain, 0.0f, "-inf." },
        { ParameterIds::gain, 0.25f, "-12.04dB" },
        { ParameterIds::gain, 0.5f, "0 dB" },
        { ParameterIds::gain, 1.0f, "12.04dB" },
        { ParameterIds::gain, 0.50000006f, "0.00dB" },  // a gain just above 1
        { ParameterIds::gain, 0.49999997f, "-0.00dB" }, // and just below
        { ParameterIds::stereoWidth, 0.5f, "50.00%" },
        { ParameterIds::stereoWidth, 1.0f, "100.00%" },
        { ParameterIds::stereoWidth, 0.0f, "0.00%" },
        { ParameterIds::punch, 0.5f, "0.00" },
        { ParameterIds::punch, 0.0f, "-1.00" },
        { ParameterIds::punch, 1.0f, "1.00" },
        { ParameterIds::sizzle, 0.0f, "0.00" },
        { ParameterIds::sizzle, 0.25f, "0.25" },
        { ParameterIds::shape, 1.0f, "2.00" },
        { ParameterIds::shape, 0.125f, "0.25" },
        { ParameterIds::eqGain, eqGainDefault, "12.00dB" },
        { ParameterIds::eqGain, 1.0f, "24.00dB" },
        { ParameterIds::eqGain, 0.0f, "2.00dB" },
        { ParameterIds::algorithm, 0.0f, "Ampliora Pro" },
        { ParameterIds::algorithm, 1.0f, "Panning" },
        { ParameterIds::algorithm, 2.0f, "Ampliora 1" },
        { ParameterIds::algorithm, 3.0f, "Mono Split" },
    };

    for (const auto& c : cases)
    {
        processor->setParameterValue (c.id, c.value);
        EXPECT_EQ (editor->getValueText (c.id), juce::String (c.text)) << c.id << " at " << c.value;
    }

    for (const auto* name : { "parMenuBox", "mainPanel", "equaliserPanel", "parImaging", "PARGAIN", "" })
        EXPECT_TRUE (editor->getValueText (name).isEmpty()) << name;
}

TEST_F (EditorFixture, ValuePopUpSitsAboveTheControl)
{
    const auto editor = openEditor(); // 512 x 624, s = 0.5

    struct PopUpCase
    {
        juce::Component* control;
        juce::String id;
        float value;
        const char* text;
        juce::Rectangle<int> bounds;
    };
    const PopUpCase cases[] {
        // Linear sliders: centre 13 design pixels above the top edge, 80 wide below 8 characters.
        { &editor->widthSlider, ParameterIds::stereoWidth, 0.5f, "50.00%", { 236, 416, 40, 14 } },
        { &editor->gainSlider, ParameterIds::gain, 1.0f, "12.04dB", { 32, 91, 40, 14 } },
        { &editor->gainSlider, ParameterIds::gain, 0.25f, "-12.04dB", { 12, 91, 80, 14 } },
        // Knobs and toggles: 24 design pixels above.
        { &editor->punchKnob, ParameterIds::punch, 0.5f, "0.00", { 444, 183, 40, 14 } },
        { &editor->activeButton, ParameterIds::active, 1.0f, "on", { 446, 4, 40, 14 } },
        // At the right edge: moved in by the 4 pixels that would lie outside the window.
        { &editor->eqGainSlider, ParameterIds::eqGain, 1.0f, "24.00dB", { 472, 475, 40, 14 } },
    };

    for (const auto& c : cases)
    {
        processor->setParameterValue (c.id, c.value);
        editor->valueLabel.setVisible (false);
        editor->valueLabelCountdown = 0;

        editor->showValueLabel (*c.control);

        SCOPED_TRACE (c.text);
        EXPECT_TRUE (editor->valueLabel.isVisible());
        EXPECT_EQ (editor->valueLabel.getText(), juce::String (c.text));
        EXPECT_EQ (editor->valueLabel.getBounds(), c.bounds);
        EXPECT_FLOAT_EQ (editor->valueLabel.getFont().getHeight(), 10.0f);
        EXPECT_EQ (editor->valueLabelCountdown, 100);
    }

    // A component without a value text shows nothing.
    editor->valueLabel.setVisible (false);
    editor->showValueLabel (editor->menuButton);
    editor->showValueLabel (*editor->mainPanel);
    EXPECT_FALSE (editor->valueLabel.isVisible());
}

// Every control's pop-up at the three tested sizes: its size and height above the control as
// designed, centred over the control unless that would cut it off at the window's edge.
TEST_F (EditorFixture, ValuePopUpStaysInsideTheWindowForEveryControl)
{
    // Texts of both widths: "Ampliora Pro" and "-12.04dB" are 8 characters or more.
    processor->setParameterValue (ParameterIds::algorithm, 0.0f);
    processor->setParameterValue (ParameterIds::gain, 0.25f);

    for (const int height : {624, 600, 1248})
    {
        processor->uiHeight = height;
        const auto editor = openEditor();
        const auto s = editor->scale;
        int shifted = 0;

        for (auto* control : std::initializer_list<juce::Component*>{
                 &editor->activeButton, &editor->infoButton, &editor->algoKnob, &editor->punchKnob,
                 &editor->sizzleKnob, &editor->shapeKnob, &editor->widthSlider, &editor->gainSlider,
                 &editor->eqGainSlider})
        {
            SCOPED_TRACE (control->getName() + " at height " + juce::String (height));
            editor->showValueLabel (*control);
            const auto box = editor->valueLabel.getBounds();
            const auto linear = dynamic_cast<SnapSlider*> (control) != nullptr &&
                                dynamic_cast<SnapSlider*> (control)->thumbImage != nullptr;

            const auto width = (int) ((editor->valueLabel.getText().length() < 8 ? 80.0f : 160.0f) * s);
            EXPECT_EQ (box.getWidth(), width);
            EXPECT_EQ (box.getHeight(), (int) (28.0f * s));
            EXPECT_TRUE (editor->getLocalBounds().contains (box)) << box.toString();
            EXPECT_EQ (box.getCentreY(), control->getY() - (int) ((linear ? 13.0f : 24.0f) * s))
                << box.toString();

            const auto centredX = control->getX() + control->getWidth() / 2 - width / 2;
            if (centredX + width <= editor->getWidth())
                EXPECT_EQ (box.getX(), centredX);
            else
            {
                EXPECT_EQ (box.getRight(), editor->getWidth());
                ++shifted;
            }
        }

        // Only the EQ gain slider sits close enough to the edge.
        EXPECT_EQ (shifted, 1) << height;
    }

    // At full size its box would reach 7 pixels past the window.
    processor->uiHeight = 1248;
    const auto editor = openEditor();
    editor->showValueLabel (editor->eqGainSlider);
    EXPECT_EQ (editor->valueLabel.getBounds(), juce::Rectangle<int> (944, 949, 80, 28));
}

TEST (SnapSliderTest, SnapsToHundredthsUnlessShiftIsHeld)
{
    SnapSlider slider;
    const std::pair<double, double> grid[] { { 0.123, 0.12 }, { 0.126, 0.13 }, { 0.125, 0.12 }, // tie to even
                                             { 0.375, 0.38 }, { 1.0, 1.0 },   { 2.496, 2.5 } };

    {
        const editortest::ScopedModifiers none ({});
        for (const auto& [attempted, snapped] : grid)
            EXPECT_DOUBLE_EQ (slider.snapValue (attempted, juce::Slider::absoluteDrag), snapped) << attempted;
    }
    {
        const editortest::ScopedModifiers shift (juce::ModifierKeys::shiftModifier);
        for (const auto& [attempted, snapped] : grid)
            EXPECT_EQ (slider.snapValue (attempted, juce::Slider::velocityDrag), attempted) << attempted;
    }
}

TEST_F (EditorFixture, DraggingTheWidthSliderSnapsUnlessShiftIsHeld)
{
    processor->uiHeight = 1248;
    const auto editor = openEditor();
    auto& slider = editor->widthSlider;

    const auto drag = [&] (juce::ModifierKeys modifiers)
    {
        processor->setParameterValue (ParameterIds::stereoWidth, 0.5f);
        const editortest::ScopedModifiers held (modifiers);
        const auto start = juce::Point<float> ((float) slider.getPositionOfValue (0.5), 42.0f);
        slider.mouseDown (editortest::mouseEventOn (slider, start, modifiers));
        slider.mouseDrag (editortest::mouseEventOn (slider, start + juce::Point<float> (7.3f, 0.0f), modifiers));
        slider.mouseUp (editortest::mouseEventOn (slider, start + juce::Point<float> (7.3f, 0.0f), modifiers));
        return processor->getParameterValue (ParameterIds::stereoWidth);
    };

    const auto snapped = drag ({});
    EXPECT_GT (snapped, 0.5f);
    EXPECT_NEAR (snapped * 100.0f, std::round (snapped * 100.0f), 1e-4f) << snapped;

    const auto fine = drag (juce::ModifierKeys::shiftModifier);
    EXPECT_GT (fine, 0.5f);
    EXPECT_GT (std::abs (fine * 100.0f - std::round (fine * 100.0f)), 1e-3f) << fine;
}

TEST_F (EditorFixture, DoubleClickAndAltClickReturnToTheDefault)
{
    const auto editor = openEditor();

    processor->setParameterValue (ParameterIds::gain, 0.9f);
    editor->gainSlider.mouseDoubleClick (editortest::mouseEventOn (editor->gainSlider, { 20.0f, 100.0f }, {}, 2));
    EXPECT_FLOAT_EQ (processor->getParameterValue (ParameterIds::gain), 0.5f);
    EXPECT_EQ (editor->valueLabel.getText(), "0 dB");

    processor->setParameterValue (ParameterIds::algorithm, 2.0f);
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    editor->algoKnob.mouseDown (editortest::mouseEventOn (editor->algoKnob, { 26.0f, 26.0f }, alt));
    editor->algoKnob.mouseUp (editortest::mouseEventOn (editor->algoKnob, { 26.0f, 26.0f }, alt));
    EXPECT_EQ (processor->getParameterValue (ParameterIds::algorithm), 0.0f);
    EXPECT_EQ (editor->valueLabel.getText(), "Ampliora Pro");
}

// Hovering as the window system reports it: pointer motion reaches the window's peer, JUCE
// finds the component under the pointer, and the editor hears of it only because it listens
// to all its descendants.
TEST_F (EditorFixture, HoverShowsAndHidesTheValuePopUp)
{
    const auto editor = openEditor();
    editortest::openInWindow (*editor);
    // The new OpenGL context asks for a layout, which hides the pop-ups: let it pass first.
    ASSERT_TRUE (editortest::pumpUntil ([&] { return processor->uiHeight.load() == 624; }, 10000));
    editortest::pumpMessages (200);

    const auto hover = [&] (juce::Component& component)
    {
        const auto centre = editor->getLocalArea (&component, component.getLocalBounds()).getCentre();
        editortest::moveMouseWithin (*editor, centre.toFloat());
    };

    struct HoverCase
    {
        juce::Component* component;
        const char* text; // nullptr: no pop-up
    };
    const HoverCase cases[] {
        { &editor->gainSlider, "0 dB" },
        { editor->mainPanel.get(), nullptr }, // leaving the slider hides it; a panel has no value
        { &editor->punchKnob, "0.00" },
        { &editor->menuButton, nullptr },
        { &editor->algoKnob, "Ampliora Pro" },
        { &editor->eqLabel, nullptr }, // unnamed
        { &editor->infoButton, "off" },
    };
    for (const auto& c : cases)
    {
        hover (*c.component);
        SCOPED_TRACE (c.component->getName());
        EXPECT_EQ (editor->valueLabel.isVisible(), c.text != nullptr);
        if (c.text != nullptr)
        {
            EXPECT_EQ (editor->valueLabel.getText(), juce::String (c.text));
            EXPECT_EQ (editor->valueLabel.getBounds().getCentreX(), c.component->getBounds().getCentreX());
        }
        // With the information switch off the information panel stays hidden.
        EXPECT_FALSE (editor->mainPanel->infoPanel.isVisible());
    }

    // Out onto the bare face: the pop-up goes.
    editortest::moveMouseWithin (*editor, { 5.0f, 5.0f });
    EXPECT_FALSE (editor->valueLabel.isVisible());
}

// The toggles show their pictures: on, off, and off under the white mouse-over veil. At full
// size a toggle is exactly as large as its picture, so the pixels compare one to one.
TEST_F (EditorFixture, TogglesShowTheirPictures)
{
    processor->uiHeight = 1248;
    const auto editor = openEditor();
    auto& toggle = editor->activeButton;
    ASSERT_EQ (toggle.getLocalBounds(), editor->buttonOnImage.getBounds());

    // Largest difference of any channel between what the toggle shows and the expected picture.
    const auto difference = [&] (const std::function<juce::Colour (int, int)>& expected)
    {
        const auto shown = toggle.createComponentSnapshot (toggle.getLocalBounds());
        int largest = 0;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
            {
                // Premultiplied, so fully transparent pixels compare equal whatever their colour.
                const auto a = shown.getPixelAt (x, y).getPixelARGB();
                const auto b = expected (x, y).getPixelARGB();
                for (const auto channel : { a.getAlpha() - b.getAlpha(), a.getRed() - b.getRed(),
                                            a.getGreen() - b.getGreen(), a.getBlue() - b.getBlue() })
                    largest = juce::jmax (largest, std::abs (channel));
            }
        return largest;
    };
    const auto onPicture = [&] (int x, int y) { return editor->buttonOnImage.getPixelAt (x, y); };
    const auto offPicture = [&] (int x, int y) { return editor->buttonOffImage.getPixelAt (x, y); };
    // White at alpha 0x20 over the picture, masked by the picture's own alpha.
    const auto veiledOffPicture = [&] (int x, int y)
    {
        const auto pixel = editor->buttonOffImage.getPixelAt (x, y);
        return pixel.overlaidWith (juce::Colours::white.withAlpha (pixel.getFloatAlpha() * 0x20 / 255.0f));
    };

    ASSERT_TRUE (toggle.getToggleState()); // "parActive" starts on
    EXPECT_LE (difference (onPicture), 2);
    EXPECT_GT (difference (offPicture), 40) << "the two pictures must tell on from off";

    toggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_LE (difference (offPicture), 2);
    EXPECT_GT (difference (onPicture), 40);

    editortest::openInWindow (*editor);
    editortest::moveMouseWithin (*editor, toggle.getBounds().getCentre().toFloat());
    ASSERT_TRUE (toggle.isOver());
    EXPECT_LE (difference (veiledOffPicture), 4); // the veil is blended in 8 bits
    EXPECT_GT (difference (offPicture), 16);
}

TEST_F (EditorFixture, ToggleHandlerSeesTheParameterAlreadyChanged)
{
    const auto editor = openEditor();

    editor->infoButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->getParameterValue (ParameterIds::info), 1.0f);
    EXPECT_EQ (editor->valueLabel.getText(), "on");

    editor->activeButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->getParameterValue (ParameterIds::active), 0.0f);
    EXPECT_EQ (editor->valueLabel.getText(), "off");

    editor->punchKnob.setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->getParameterValue (ParameterIds::punch), 0.75f);
    EXPECT_EQ (editor->valueLabel.getText(), "0.50");
}

TEST_F (EditorFixture, ChangesFromAnotherThreadMoveTheControls)
{
    const auto editor = openEditor();
    editortest::pumpMessages (100); // deliver what construction queued
    editor->shapePanel->setVisible (false);
    editor->valueLabel.setVisible (false);

    setParameterFromAnotherThread (*processor, ParameterIds::shape, 0.75f);
    ASSERT_TRUE (editortest::pumpUntil ([&] { return editor->shapeKnob.getValue() == 0.75; }, 2000));
    EXPECT_TRUE (editor->shapePanel->isVisible());
    EXPECT_TRUE (editor->valueLabel.isVisible());
    EXPECT_EQ (editor->valueLabel.getText(), "1.50");
    EXPECT_EQ (editor->valueLabel.getBounds().getCentreX(),
               editor->shapeKnob.getX() + editor->shapeKnob.getWidth() / 2);

    struct RemoteCase
    {
        juce::String id;
        float normalised;
        std::function<bool()> controlFollowed;
    };
    const RemoteCase cases[] {
        { ParameterIds::gain, 0.25f, [&] { return editor->gainSlider.getValue() == 0.25; } },
        { ParameterIds::algorithm, 1.0f, [&] { return editor->algoKnob.getValue() == 3.0; } },
        { ParameterIds::active, 0.0f, [&] { return ! editor->activeButton.getToggleState(); } },
        { ParameterIds::info, 1.0f, [&] { return editor->infoButton.getToggleState(); } },
    };
    for (const auto& c : cases)
    {
        setParameterFromAnotherThread (*processor, c.id, c.normalised);
        EXPECT_TRUE (editortest::pumpUntil (c.controlFollowed, 2000)) << c.id;
    }
}
