#pragma once

#include "editor/InfoPanel.h"
#include "engine/RelaxedAtomic.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AmplioraProAudioProcessor;
class AmplioraProAudioProcessorEditor;

// The frame of the imaging display. For now it holds the shared state the editor uses and the
// information panel; the display itself is drawn later.
class MainPanel : public juce::Component
{
public:
    MainPanel (AmplioraProAudioProcessor& processorToUse, AmplioraProAudioProcessorEditor& editorToUse);

    void resized() override;

    RelaxedAtomic<int> imagingMode { 0 };
    AmplioraProAudioProcessor* processor;
    AmplioraProAudioProcessorEditor* editor;
    RelaxedAtomic<bool> glContextCreated { false };
    InfoPanel infoPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};
