#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

// The frequency scale under the equaliser; its marks are drawn later.
class EQlabel : public juce::Component
{
public:
    EQlabel (float initialScale, std::vector<int> markedFrequencies)
        : scale (initialScale)
        , frequencies (std::move (markedFrequencies))
    {
    }

    float scale;
    std::vector<int> frequencies;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQlabel)
};
