#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The read-only help text box over the imaging display. The hover handlers pick the text by
// component name and decide the visibility; a panel without text never shows.
class InfoPanel : public juce::TextEditor
{
public:
    InfoPanel();
    ~InfoPanel() override;

    // Shows only while there is text; hiding always hides.
    void setVisible (bool shouldBeVisible) override;

    // Sizes the font to the panel and sets the text for this component name. A name without a
    // text hides the panel and keeps the previous text.
    void showInfo (juce::String nameOfComponent);

    juce::Font infoFont;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
