#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AmplioraProAudioProcessor;
class AmplioraProAudioProcessorEditor;

// The frame of the stereo-width display strip; the display itself is drawn later.
class WidthPanel : public juce::Component
{
public:
    WidthPanel (AmplioraProAudioProcessor& processorToUse, AmplioraProAudioProcessorEditor& editorToUse)
        : processor (&processorToUse)
        , editor (&editorToUse)
    {
    }

    AmplioraProAudioProcessor* processor;
    AmplioraProAudioProcessorEditor* editor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidthPanel)
};
