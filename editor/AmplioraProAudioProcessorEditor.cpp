#include "editor/AmplioraProAudioProcessorEditor.h"

#include "editor/FaceGeometry.h"
#include "engine/ParameterTable.h"

#include <BinaryData.h>

namespace
{
constexpr int timerIntervalMs = 60;
constexpr int minimumWindowSize = 256;

bool isWithinSizeLimits (juce::Rectangle<int> bounds, const juce::ComponentBoundsConstrainer& limits)
{
    return bounds.getWidth() >= limits.getMinimumWidth() && bounds.getWidth() <= limits.getMaximumWidth()
           && bounds.getHeight() >= limits.getMinimumHeight() && bounds.getHeight() <= limits.getMaximumHeight();
}
} // namespace

int imagingModeFromParameter (float parameterValue) noexcept
{
    return juce::jlimit (0, 5, (int) parameterValue);
}

AmplioraProAudioProcessorEditor::AmplioraProAudioProcessorEditor (AmplioraProAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse)
    , processor (processorToUse)
{
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::defaultGLVersion);
    openGLContext.setContinuousRepainting (true);
    openGLContext.setRenderer (this);
    openGLContext.attachTo (*this);

    shapePanel = std::make_unique<ShapePanel> (processor);
    widthPanel = std::make_unique<WidthPanel> (processor, *this);

    rotaryTick = std::make_unique<RotaryTick>();
    rotSelectorTick = std::make_unique<RotSelectorTick>();
    rotaryTick->setColour (juce::Slider::thumbColourId, juce::Colour (0xff80c0ff));

    sliderLookAndFeel = std::make_unique<SliderLookAndFeel>();
    sliderLookAndFeel->setColour (juce::Slider::trackColourId, juce::Colour (0xff000000));
    sliderLookAndFeel->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff000000));

    loadImages();

    aspectRatio = (float) backgroundWidth / (float) backgroundHeight;
    getConstrainer()->setFixedAspectRatio (aspectRatio);

    // The first layout runs here, before the panels exist.
    const int storedHeight = processor.uiHeight;
    const int initialHeight = storedHeight != 0 ? storedHeight : backgroundHeight / 2;
    setSize ((int) ((float) initialHeight * aspectRatio), initialHeight);

    // The limits go straight to the constrainer: JUCE's setResizeLimits would also push every
    // initial size through it, and its rounding differs from the truncation above (a stored
    // height of 800 would come back as 799, and drift lower with every opening). Only a size
    // outside the limits is constrained.
    auto& sizeLimits = *getConstrainer();
    sizeLimits.setSizeLimits (minimumWindowSize, minimumWindowSize, backgroundWidth, backgroundHeight);
    if (! isWithinSizeLimits (getBounds(), sizeLimits))
        setBoundsConstrained (getBounds());
    setResizable (true, true);

    // Registered before the attachments, which JUCE then notifies first: the handlers always
    // see the parameter already holding the control's new value.
    infoButton.addListener (this);
    activeButton.addListener (this);
    for (auto* slider : { &algoKnob, &punchKnob, &sizzleKnob, &shapeKnob, &widthSlider, &gainSlider, &eqGainSlider })
        slider->addListener (this);

    setUpToggles();
    setUpKnobs();
    setUpLinearSliders();

    mainPanel = std::make_unique<MainPanel> (processor, *this);
    addAndMakeVisible (*mainPanel);
    mainPanel->setName ("mainPanel");

    const auto mode = imagingModeFromParameter (processor.getParameterValue (ParameterIds::imaging));
    mainPanel->imagingMode = mode;

    equaliserPanel = std::make_unique<EqualiserPanel> (processor, *this);
    equaliserPanel->imagingMode = mode;
    equaliserPanel->curveEditor->imagingMode = mode;
    equaliserPanel->curveEditor->repaint();

    addAndMakeVisible (*widthPanel);
    widthPanel->setName ("widthPanel");
    addAndMakeVisible (*equaliserPanel);
    equaliserPanel->setName ("equaliserPanel");
    addAndMakeVisible (eqLabel);

    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xc0301010));
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (valueLabel);
    valueLabel.setVisible (false);

    setUpMenuButton();
    addAndMakeVisible (*shapePanel);
    shapePanel->setInterceptsMouseClicks (false, false);
    shapePanel->setVisible (false);

    attachControls();

    startTimer (timerIntervalMs);
    addMouseListener (this, true);
    resized();
}

AmplioraProAudioProcessorEditor::~AmplioraProAudioProcessorEditor()
{
    stopTimer();
    processor.uiHeight = getHeight();

    // No component may still refer to a look-and-feel when the members below delete them.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
    // Only this editor's menu, as Escape would: other instances' editors may have theirs open.
    if (auto* menu = shownMenu.getComponent())
        menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);

    // The members go in reverse order: the OpenGL context detaches (closing the GL objects)
    // while the panels still exist.
}

void AmplioraProAudioProcessorEditor::loadImages()
{
    const auto load = [] (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); };

    backgroundImage = load (BinaryData::AmplioraPro_png, BinaryData::AmplioraPro_pngSize);
    buttonOffImage = load (BinaryData::Button_off_png, BinaryData::Button_off_pngSize);
    buttonOnImage = load (BinaryData::Button_on_png, BinaryData::Button_on_pngSize);
    puckHoriImage = load (BinaryData::Puck_hori_png, BinaryData::Puck_hori_pngSize);
    puckVertImage = load (BinaryData::Puck_vert_png, BinaryData::Puck_vert_pngSize);
    puckEQImage = load (BinaryData::Puck_EQ_png, BinaryData::Puck_EQ_pngSize);
    menuOffImage = load (BinaryData::MenuOff_png, BinaryData::MenuOff_pngSize);
    menuOnImage = load (BinaryData::MenuOn_png, BinaryData::MenuOn_pngSize);

    backgroundWidth = backgroundImage.getWidth();
    backgroundHeight = backgroundImage.getHeight();
}

void AmplioraProAudioProcessorEditor::paint (juce::Graphics& g)
{
    // At the editor's own origin: a host puts the editor at (0, 0) of its window, but the
    // Standalone window places it below its audio settings bar.
    g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void AmplioraProAudioProcessorEditor::resized()
{
    glClearFrames = 2;
    valueLabel.setVisible (false);
    shapePanel->setVisible (false);

    const auto s = (float) getWidth() / (float) backgroundWidth;
    scale = s;

    // Before the rows: the linear sliders size their thumbs from it when they are laid out, so a
    // resize in one step looks exactly like opening at the new size.
    if (sliderLookAndFeel != nullptr)
        sliderLookAndFeel->scale = s;

    // Design pixels to window pixels; ties go to the even integer.
    const auto place = [s] (juce::Component& component, juce::Rectangle<int> designBounds)
    {
        const auto scaled = [s] (int value) { return juce::roundToInt ((float) value * s); };
        component.setBounds (scaled (designBounds.getX()), scaled (designBounds.getY()),
                             scaled (designBounds.getWidth()), scaled (designBounds.getHeight()));
    };
    const auto placeSlider = [&place] (juce::Slider& slider, juce::Rectangle<int> designBounds)
    {
        place (slider, designBounds);
        slider.resized();
        slider.repaint();
    };

    place (activeButton, face::activeButton);
    place (infoButton, face::infoButton);
    place (algoKnob, face::algoKnob);
    place (punchKnob, face::punchKnob);
    place (sizzleKnob, face::sizzleKnob);
    place (shapeKnob, face::shapeKnob);
    placeSlider (widthSlider, face::widthSlider);
    placeSlider (gainSlider, face::gainSlider);
    placeSlider (eqGainSlider, face::eqGainSlider);
    place (menuButton, face::menuButton);

    if (mainPanel != nullptr)
        place (*mainPanel, face::mainPanel);

    if (widthPanel->isVisible())
    {
        place (*widthPanel, face::widthPanel);
        widthPanel->repaint();
    }

    place (*shapePanel, face::shapePanel);

    if (equaliserPanel != nullptr)
        place (*equaliserPanel, face::equaliserPanel);

    place (eqLabel, face::eqLabel);
    eqLabel.scale = s;

    if (isVisible())
        processor.uiHeight = getHeight();
}

void AmplioraProAudioProcessorEditor::timerCallback()
{
    if (valueLabelCountdown != 0 && --valueLabelCountdown == 0)
        valueLabel.setVisible (false);

    if (shapePanelCountdown != 0)
    {
        --shapePanelCountdown;

        if (shapePanelCountdown > 0)
            shapePanel->repaint();
        else
            shapePanel->setVisible (false);
    }

    if (mainPanel->glContextCreated)
    {
        mainPanel->glContextCreated = false;
        resized();
    }

    if (processor.stateRestored)
    {
        processor.stateRestored = false;
        applyImagingMode (imagingModeFromParameter (processor.getParameterValue (ParameterIds::imaging)));

        auto& curve = *equaliserPanel->curveEditor;
        curve.repaint();
        curve.resized();
        curve.repaint();
    }
}

void AmplioraProAudioProcessorEditor::applyImagingMode (int mode)
{
    mainPanel->imagingMode = mode;
    equaliserPanel->imagingMode = mode;
    equaliserPanel->curveEditor->imagingMode = mode;
}
