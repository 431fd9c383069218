#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AmplioraProAudioProcessor;

// The shape-curve pop-up next to the shape knob; its curve is drawn later.
class ShapePanel : public juce::Component
{
public:
    explicit ShapePanel (AmplioraProAudioProcessor& processorToUse) : processor (&processorToUse) {}

    AmplioraProAudioProcessor* processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapePanel)
};
