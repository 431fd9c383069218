#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The help text box over the imaging display. Its texts and font are not in yet: it holds no
// text, so showing it leaves it hidden.
class InfoPanel : public juce::TextEditor
{
public:
    InfoPanel()
    {
        setMultiLine (true, true);
        setReadOnly (true);
    }

    void setVisible (bool shouldBeVisible) override
    {
        juce::TextEditor::setVisible (shouldBeVisible && getText().isNotEmpty());
    }

    void showInfo (juce::String) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
