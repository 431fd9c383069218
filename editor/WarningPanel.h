#pragma once

#include "editor/TimerHandOff.h"
#include "engine/RelaxedAtomic.h"

#include <juce_gui_basics/juce_gui_basics.h>

// "WARNING!" and "reduce gain" over the imaging display while the output clips, fading out
// when the clipping stops. The imaging render counts clipping frames and keeps the countdown
// up; the panel's own 50 ms timer counts it down, shows the panel and finally hides it.
class WarningPanel : public juce::Component, public juce::Timer
{
public:
    WarningPanel();
    ~WarningPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // One rendered frame's clip counting (render thread). While the information panel is up
    // the warning is cut short; otherwise clipping frames count up, clean ones down, and from
    // 13 net frames on the warning runs (longer once the clipping has lasted 31 frames).
    void countClipFrame (float clipLevel, bool infoPanelVisible);

    static constexpr int timerIntervalMs = 50;

    juce::Font warningFont;
    RelaxedAtomic<int> clipCount{0};
    RelaxedAtomic<int> countdown{0};

private:
    // The render thread starts the timer while its callback may be stopping it.
    TimerHandOff timerStarts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningPanel)
};
