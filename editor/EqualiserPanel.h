#pragma once

#include "editor/Equaliser.h"
#include "engine/RelaxedAtomic.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AmplioraProAudioProcessor;
class AmplioraProAudioProcessorEditor;

// The equaliser area: holds the curve editor at its own size. The spectrum background behind
// the curve is drawn later.
class EqualiserPanel : public juce::Component
{
public:
    EqualiserPanel (AmplioraProAudioProcessor& processorToUse, AmplioraProAudioProcessorEditor& editorToUse)
        : processor (processorToUse)
        , editor (&editorToUse)
        , curveEditor (std::make_unique<Equaliser> (processorToUse))
    {
        addAndMakeVisible (*curveEditor);
        curveEditor->setName ("equaliser");
        curveEditor->attachToParameters();
    }

    void resized() override { curveEditor->setBounds (getLocalBounds()); }

    RelaxedAtomic<int> imagingMode { 0 };
    AmplioraProAudioProcessor& processor;
    AmplioraProAudioProcessorEditor* editor;
    std::unique_ptr<Equaliser> curveEditor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqualiserPanel)
};
