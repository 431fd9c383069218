// The editor's controls: their settings and parameter bindings, the value pop-up, and the
// handlers for control changes and for the mouse entering or leaving any component.

#include "editor/AmplioraProAudioProcessorEditor.h"

#include "editor/FaceGeometry.h"
#include "engine/ParameterTable.h"

#include <cmath>
#include <cstdio>

namespace
{
const juce::Colour noOverlay { 0x00000000 };
// The faint white tint shows only while the mouse is over a button.
const juce::Colour hoverOverlay { 0x20ffffff };

// Counted down once per editor timer tick (60 ms), so the value pop-up stays about 6 s and the
// shape panel about 1.8 s.
constexpr int valueLabelTicks = 100;
constexpr int shapePanelTicks = 30;

// printf's fixed two-decimal notation, so a small negative value keeps its sign ("-0.00").
juce::String twoDecimals (float value)
{
    // Wide enough for any float: the largest, about 3.4e38, prints as 39 digits plus sign and
    // ".00".
    char text[64];
    std::snprintf (text, sizeof (text), "%.2f", (double) value);
    return text;
}

// Linear gain to decibels: 0.5 gives 20 log10 0.5 ≈ -6.0206, shown as "-6.02dB"; zero, negative or
// NaN gains show as "-inf.".
juce::String gainText (float gain)
{
    if (! (gain > 0.0f))
        return "-inf.";

    if (gain == 1.0f)
        return "0 dB";

    return twoDecimals (20.0f * std::log10 (gain)) + "dB";
}

// Any index outside 0..3 gives an empty text, which keeps the value pop-up from showing.
juce::String algorithmName (int algorithm)
{
    switch (algorithm)
    {
        case 0: return "Ampliora Pro";
        case 1: return "Panning";
        case 2: return "Ampliora 1";
        case 3: return "Mono Split";
        default: return {};
    }
}

void setButtonImages (juce::ImageButton& button, const juce::Image& off, const juce::Image& on,
                      bool preserveProportions)
{
    // The normal and hover states show the off picture, hover adding the tint; the down state
    // shows the on picture.
    button.setImages (true, true, preserveProportions, off, 1.0f, noOverlay, off, 1.0f, hoverOverlay, on, 1.0f,
                      noOverlay, 0.0f);
}
} // namespace

void AmplioraProAudioProcessorEditor::setUpToggles()
{
    // The component name is the parameter ID: getValueText, showValueLabel and the info panel look
    // controls up by it.
    const auto setUp = [this] (juce::ImageButton& button, const juce::String& parameterId)
    {
        setButtonImages (button, buttonOffImage, buttonOnImage, true);
        button.setClickingTogglesState (true);
        // Silent, like the sliders' placeholder: attachControls later sets the state from the
        // parameter.
        button.setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (button);
        button.setName (parameterId);
    };

    setUp (activeButton, ParameterIds::active);
    setUp (infoButton, ParameterIds::info);
}

void AmplioraProAudioProcessorEditor::setUpKnobs()
{
    const auto setUp = [this] (SnapSlider& knob, juce::LookAndFeel& pointer, const juce::String& parameterId)
    {
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // The pointer look-and-feels are owned by the editor, whose destructor detaches every
        // child from them before they are deleted.
        knob.setLookAndFeel (&pointer);
        knob.setRotaryParameters (face::knobStartAngle, face::knobEndAngle, true);
        addAndMakeVisible (knob);
        knob.setName (parameterId);
    };

    setUp (algoKnob, *rotSelectorTick, ParameterIds::algorithm);
    setUp (punchKnob, *rotaryTick, ParameterIds::punch);
    setUp (sizzleKnob, *rotaryTick, ParameterIds::sizzle);
    setUp (shapeKnob, *rotaryTick, ParameterIds::shape);
}

void AmplioraProAudioProcessorEditor::setUpLinearSliders()
{
    const auto setUp = [this] (SnapSlider& slider, const juce::Image& thumb, bool vertical, int textBoxWidth,
                               const juce::String& parameterId)
    {
        // Only a pointer is kept: the image member must outlive the slider.
        slider.thumbImage = &thumb;
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, textBoxWidth, 16);
        if (vertical)
            slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setSliderSnapsToMousePosition (false);
        // A placeholder range; the attachment installs the parameter's own range.
        slider.setRange (0.0, 1.0, 0.0);
        // Silent: the attachment supplies the parameter's value. A notification would arrive
        // after it and hand this placeholder to the host as a user gesture.
        slider.setValue (0.5, juce::dontSendNotification);
        slider.setLookAndFeel (sliderLookAndFeel.get());
        addAndMakeVisible (slider);
        slider.setName (parameterId);
    };

    setUp (widthSlider, puckHoriImage, false, 64, ParameterIds::stereoWidth);
    setUp (eqGainSlider, puckEQImage, true, 4, ParameterIds::eqGain);
    setUp (gainSlider, puckVertImage, true, 64, ParameterIds::gain);
}

void AmplioraProAudioProcessorEditor::setUpMenuButton()
{
    // Proportions are not kept, so the menu pictures stretch to the button's bounds.
    setButtonImages (menuButton, menuOffImage, menuOnImage, false);
    addAndMakeVisible (menuButton);
    // Not a parameter ID: entering it updates the info panel, but getValueText returns empty and
    // no value pop-up shows.
    menuButton.setName ("parMenuBox");
    menuButton.addListener (this);
}

// Runs after every control is set up and after the editor registered as listener, so JUCE notifies
// the editor first and the handlers read the parameter's new value.
void AmplioraProAudioProcessorEditor::attachControls()
{
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    auto& state = processor.apvts;

    buttonAttachments.add (new ButtonAttachment (state, ParameterIds::active, activeButton));
    buttonAttachments.add (new ButtonAttachment (state, ParameterIds::info, infoButton));

    sliderAttachments.add (new SliderAttachment (state, ParameterIds::algorithm, algoKnob));
    sliderAttachments.add (new SliderAttachment (state, ParameterIds::punch, punchKnob));
    sliderAttachments.add (new SliderAttachment (state, ParameterIds::sizzle, sizzleKnob));
    sliderAttachments.add (new SliderAttachment (state, ParameterIds::shape, shapeKnob));
    sliderAttachments.add (new SliderAttachment (state, ParameterIds::stereoWidth, widthSlider));
    sliderAttachments.add (new SliderAttachment (state, ParameterIds::gain, gainSlider));
    sliderAttachments.add (new SliderAttachment (state, ParameterIds::eqGain, eqGainSlider));
}

juce::String AmplioraProAudioProcessorEditor::getValueText (const juce::String& name) const
{
    // v is the parameter's stored value and d its conversion to the user's units; each control
    // below shows whichever fits.
    const auto v = processor.getParameterValue (name);
    const auto d = processor.convertParameterValue (name, v);

    if (name == ParameterIds::active || name == ParameterIds::info)
        return v >= 0.5f ? "on" : "off";
    if (name == ParameterIds::gain)
        return gainText (d);
    if (name == ParameterIds::stereoWidth)
        return twoDecimals (d * 50.0f) + "%";
    // Maps 0..1 onto -1..1: a stored 0.75 shows "0.50".
    if (name == ParameterIds::punch)
        return twoDecimals (2.0f * v - 1.0f);
    if (name == ParameterIds::sizzle)
        return twoDecimals (v);
    if (name == ParameterIds::shape)
        return twoDecimals (d);
    if (name == ParameterIds::eqGain)
        return twoDecimals (d) + "dB";
    if (name == ParameterIds::algorithm)
        return algorithmName ((int) v);

    return {};
}

void AmplioraProAudioProcessorEditor::showValueLabel (juce::Component& component)
{
    const auto name = component.getName();
    const auto text = getValueText (name);
    if (text.isEmpty())
        return;

    // Design pixels between the pop-up's centre and the control's top edge.
    const auto gap = (name == ParameterIds::gain || name == ParameterIds::eqGain
                      || name == ParameterIds::stereoWidth)
                         ? 13
                         : 24;
    // Eight characters or more need the wide box: "-inf." gets 80 design pixels, "Ampliora Pro"
    // 160.
    const auto width = text.length() < 8 ? 80 : 160;

    valueLabel.setText (text, juce::dontSendNotification);
    // Scaled sizes are truncated: at scale 0.5 the box is 40 × 14 pixels.
    valueLabel.setSize ((int) ((float) width * scale), (int) (28.0f * scale));
    valueLabel.setFont (juce::Font (20.0f * scale, juce::Font::plain));
    valueLabel.setCentrePosition (component.getX() + component.getWidth() / 2,
                                  component.getY() - (int) ((float) gap * scale));
    // Above a control at the edge (the EQ gain slider) the box would reach past the window and
    // cut its text off: it moves in by what overflows.
    valueLabel.setBounds (valueLabel.getBounds().constrainedWithin (getLocalBounds()));
    valueLabel.setVisible (true);
    // Every new value restarts the countdown, so the pop-up stays while the control keeps
    // changing.
    valueLabelCountdown = valueLabelTicks;
}

void AmplioraProAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &shapeKnob)
    {
        // The shape panel is repainted on each tick of its countdown and hidden when it runs out.
        shapePanel->setVisible (true);
        shapePanelCountdown = shapePanelTicks;
    }

    showValueLabel (*slider);
}

void AmplioraProAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &menuButton)
        showMenu();

    // The attachment has already written the click into the parameter, so this reads the new
    // state.
    if (button == &infoButton && mainPanel != nullptr)
        mainPanel->infoPanel.setVisible (processor.getParameterValue (ParameterIds::info) > 0.0f);

    showValueLabel (*button);
}

void AmplioraProAudioProcessorEditor::mouseEnter (const juce::MouseEvent& event)
{
    // The editor listens to all its children, so this is whichever component the mouse entered;
    // unnamed ones are ignored.
    auto* component = event.eventComponent;
    if (component == nullptr || component->getName().isEmpty())
        return;

    showValueLabel (*component);

    if (mainPanel == nullptr)
        return;

    mainPanel->infoPanel.showInfo (component->getName());

    // The info text is updated on every entry but shown only while the info parameter is on.
    if (processor.getParameterValue (ParameterIds::info) > 0.0f)
        mainPanel->infoPanel.setVisible (true);
}

void AmplioraProAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    // Leaving any component hides both pop-ups, whichever one showed them.
    valueLabel.setVisible (false);

    if (mainPanel != nullptr)
        mainPanel->infoPanel.setVisible (false);
}
