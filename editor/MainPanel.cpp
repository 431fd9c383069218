#include "editor/MainPanel.h"

#include "editor/AmplioraProAudioProcessorEditor.h"

MainPanel::MainPanel (AmplioraProAudioProcessor& processorToUse, AmplioraProAudioProcessorEditor& editorToUse)
    : processor (&processorToUse)
    , editor (&editorToUse)
{
    // The native context is created only when the window first shows, so this is what it gets.
    editorToUse.openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);

    addAndMakeVisible (infoPanel);
    infoPanel.setVisible (false);
    infoPanel.setInterceptsMouseClicks (false, false);
}

void MainPanel::resized()
{
    infoPanel.setBounds (getLocalBounds().reduced (16));
}
