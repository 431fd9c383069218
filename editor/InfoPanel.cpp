/*
 * A read-only, multiline help box whose visibility depends on having text and whose font is
 * resized to the panel's height each time a text is shown.
 */
#include "editor/InfoPanel.h"

#include "editor/InfoTexts.h"

#include <BinaryData.h>

InfoPanel::InfoPanel()
    : infoFont (juce::Typeface::createSystemTypefaceFor (BinaryData::Futura_Medium_ttf,
                                                         (size_t) BinaryData::Futura_Medium_ttfSize))
{
    setMultiLine (true, true);
    setReadOnly (true);
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (40, 40, 45));
}

InfoPanel::~InfoPanel() = default;

void InfoPanel::setVisible (bool shouldBeVisible)
{
    // An empty panel stays hidden even when asked to show.
    juce::TextEditor::setVisible (shouldBeVisible && !isEmpty());
}

void InfoPanel::showInfo (juce::String nameOfComponent)
{
    // The height is 5% of the panel, with a floor of 8, so a 200 px panel gets 10 and a 100 px
    // panel gets 8.
    infoFont.setHeight (juce::jmax ((float) getHeight() * 0.05f, 8.0f));
    applyFontToAllText (infoFont, true);

    if (const auto* text = findInfoText (nameOfComponent))
        setText (text);
    else
        setVisible (false);
}
