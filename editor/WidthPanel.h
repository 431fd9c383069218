#pragma once

#include "editor/PanelPrograms.h"
#include "editor/PanelViewport.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AmplioraProAudioProcessor;
class AmplioraProAudioProcessorEditor;

// The frame of the stereo-width display strip. It draws nothing in the component layer: the
// editor's OpenGL renderer draws the width program into its area.
class WidthPanel : public juce::Component
{
public:
    WidthPanel (AmplioraProAudioProcessor& processorToUse, AmplioraProAudioProcessorEditor& editorToUse);

    // Render thread, from the editor's renderer callbacks.
    void createWidthShader();
    void renderWidth();
    void releaseGLResources();

    juce::String vertexShaderText;
    juce::String fragmentShaderText;
    int programIndex = 0;
    AmplioraProAudioProcessor* processor;
    AmplioraProAudioProcessorEditor* editor;
    PanelPrograms<WidthUniforms> gl;

private:
    PanelBoundsPublisher boundsForRender;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidthPanel)
};
