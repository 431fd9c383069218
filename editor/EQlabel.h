#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

// The frequency scale under the equaliser: ticks and values of the marked frequencies. It is
// 8 * scale wider than the equaliser panel on either side; the marks stand on the panel's
// normalised x axis.
class EQlabel : public juce::Component
{
public:
    EQlabel (float initialScale, std::vector<int> markedFrequencies)
        : scale (initialScale)
        , frequencies (std::move (markedFrequencies))
    {
    }

    ~EQlabel() override;

    void paint (juce::Graphics& g) override;

    // Where the mark of this frequency stands, in pixels from the left edge.
    float markPosition (int frequency) const noexcept;
    // "50", "250", "1K", "16K": thousands in whole kilohertz.
    static juce::String markText (int frequency);

    float scale;
    std::vector<int> frequencies;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQlabel)
};
