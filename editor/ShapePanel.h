#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AmplioraProAudioProcessor;

// The output shape stage's transfer function for a shape amount e (0..2): up to two cubic soft
// clips, then above 1 a blend towards 3f / (2|f| + 1). Maps -1 to -1, 0 to 0 and 1 to 1.
float shapeTransfer (float sample, float amount) noexcept;

// The shape-curve pop-up next to the shape knob: the transfer curve of the current shape
// amount over a translucent dark red, sample -1..1 left to right, output -1..1 bottom to top.
class ShapePanel : public juce::Component
{
public:
    explicit ShapePanel (AmplioraProAudioProcessor& processorToUse)
        : processor (&processorToUse)
    {
    }

    void paint (juce::Graphics& g) override;

    static constexpr int numCurvePoints = 21;

    AmplioraProAudioProcessor* processor;
    juce::Path curve;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapePanel)
};
