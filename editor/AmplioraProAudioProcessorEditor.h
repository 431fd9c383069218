#pragma once

#include "editor/EQlabel.h"
#include "editor/EqualiserPanel.h"
#include "editor/MainPanel.h"
#include "editor/RotSelectorTick.h"
#include "editor/RotaryTick.h"
#include "editor/ShapePanel.h"
#include "editor/SliderLookAndFeel.h"
#include "editor/SnapSlider.h"
#include "editor/WidthPanel.h"
#include "engine/AmplioraProAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>

// The plug-in window. Every child is placed in the 1024 x 1248 design space of the background
// picture, scaled to the window's width; the window keeps the picture's aspect ratio and hands
// its height to the processor, so the next window opens at the same size.
//
// The members are public because the panels, the menu and the processor's state code reach
// them directly. Everything here runs on the message thread except the OpenGL callbacks.
class AmplioraProAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        public juce::Slider::Listener,
                                        public juce::Button::Listener,
                                        public juce::OpenGLRenderer,
                                        public juce::Timer
{
public:
    explicit AmplioraProAudioProcessorEditor (AmplioraProAudioProcessor& processorToUse);
    ~AmplioraProAudioProcessorEditor() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void timerCallback() override;

    // Shows the value pop-up above a control; nothing for a component without a value text.
    void showValueLabel (juce::Component& component);
    // The value of the control with this component name in the user's units; empty if none.
    juce::String getValueText (const juce::String& componentName) const;

    // The menu button's pop-up menu: Load Program, Save Program and the imaging styles.
    void showMenu();
    static void menuItemChosen (int result, AmplioraProAudioProcessorEditor* editor);
    // Open a file dialog in the home folder; the chosen file is read or written when it closes.
    void loadProgram();
    void saveProgram();
    // What the dialogs do with the chosen file; a file without a path (cancelled) does nothing.
    void loadProgramFile (const juce::File& file);
    void saveProgramFile (const juce::File& file);

    std::unique_ptr<RotaryTick> rotaryTick;
    std::unique_ptr<RotSelectorTick> rotSelectorTick;
    std::unique_ptr<SliderLookAndFeel> sliderLookAndFeel;

    int backgroundWidth = 0;
    int backgroundHeight = 0;
    // Width over height of the window; constant after construction, read by the state code.
    float aspectRatio = 0.0f;

    juce::Image backgroundImage, buttonOffImage, buttonOnImage, puckHoriImage, puckVertImage, puckEQImage,
        menuOffImage, menuOnImage;

    float scale = 1.0f;
    int valueLabelCountdown = 1;
    int shapePanelCountdown = 1;
    // Frames on which the renderer still clears the whole surface; every layout renews them.
    std::atomic<int> glClearFrames { 10 };

    juce::ImageButton activeButton, infoButton;
    SnapSlider widthSlider, gainSlider, eqGainSlider, algoKnob, punchKnob, sizzleKnob, shapeKnob;
    juce::Label valueLabel;

    std::unique_ptr<MainPanel> mainPanel;
    std::unique_ptr<WidthPanel> widthPanel;
    std::unique_ptr<ShapePanel> shapePanel;
    std::unique_ptr<EqualiserPanel> equaliserPanel;
    EQlabel eqLabel { 1.0f, { 50, 100, 250, 500, 1000, 2000, 4000, 8000, 16000 } };

    juce::ImageButton menuButton;
    juce::PopupMenu mainMenu, imagingMenu;
    // The window of the menu this editor showed, while it exists: closing the editor dismisses
    // that menu alone, not the menus of other instances' editors.
    juce::Component::SafePointer<juce::Component> shownMenu;
    juce::OpenGLContext openGLContext;

    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    std::unique_ptr<juce::FileChooser> fileChooser;
    // Tells the user a program could not be written; closes with the editor.
    std::unique_ptr<juce::AlertWindow> saveFailureBox;

    AmplioraProAudioProcessor& processor;

private:
    void loadImages();
    void setUpToggles();
    void setUpKnobs();
    void setUpLinearSliders();
    void setUpMenuButton();
    void attachControls();
    void applyImagingMode (int mode);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmplioraProAudioProcessorEditor)
};

// "parImaging" reaches 16 while there are six imaging styles: larger values show the last one.
int imagingModeFromParameter (float parameterValue) noexcept;
