#pragma once

#include "engine/RelaxedAtomic.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AmplioraProAudioProcessor;

// The equaliser curve editor; its points, curve and mouse editing come later.
class Equaliser : public juce::Component
{
public:
    explicit Equaliser (AmplioraProAudioProcessor& processorToUse) : processor (processorToUse) {}

    RelaxedAtomic<int> imagingMode { 0 };
    AmplioraProAudioProcessor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Equaliser)
};
