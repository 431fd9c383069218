/*
 * Shows the clip warning from two threads. On the render thread, countClipFrame keeps a net count
 * of clipping frames and, past a threshold, sets the countdown and starts the timer through the
 * hand-off. Each timer tick lowers the countdown and repaints, and the tick that finds it at zero
 * hides the panel.
 */
#include "editor/WarningPanel.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
constexpr int warningFrames = 13;
constexpr int longWarningFrames = 31;
// Countdown lengths in 50 ms ticks: 0.5 s and 1.5 s. The second line needs at least 16 ticks left,
// so only a long warning shows it.
constexpr int shortCountdown = 10;
constexpr int longCountdown = 30;
constexpr int secondLineCountdown = 16;

juce::Font embeddedFont()
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (BinaryData::Futura_Medium_ttf,
                                                                BinaryData::Futura_Medium_ttfSize));
}
} // namespace

WarningPanel::WarningPanel()
    : warningFont (embeddedFont())
{
}

WarningPanel::~WarningPanel()
{
    // With the countdown zeroed, a callback that is stopping the timer finds nothing pending and
    // does not start it again.
    countdown = 0;
    stopTimer();
}

void WarningPanel::resized() { warningFont.setHeight (std::max ((float) getHeight() * 0.15f, 8.0f)); }

void WarningPanel::paint (juce::Graphics& g)
{
    const int ticks = countdown;
    if (ticks == 0)
        return;

    const auto bounds = getLocalBounds();
    g.setFont (warningFont);
    g.setColour (juce::Colours::white);
    // Full opacity until 10 ticks remain, then fading out, so 4 ticks give 0.4.
    g.setOpacity (std::min ((float) ticks * 0.1f, 1.0f));

    // The two lines sit symmetrically about the centre, e pixels apart.
    const auto e = (int) ((double) bounds.getHeight() * 0.35);
    // A 100-pixel-high panel gives e = 35: this line moves up 18 and the second line down 17.
    g.drawText ("WARNING!", bounds.translated (0, -((e + 1) / 2)), juce::Justification::centred, true);

    if (ticks >= secondLineCountdown)
        g.drawText ("reduce gain", bounds.translated (0, e / 2), juce::Justification::centred, true);
}

void WarningPanel::timerCallback()
{
    const int ticks = countdown;

    if (ticks != 0)
    {
        countdown = ticks - 1;
        setVisible (true);
        repaint();
        return;
    }

    setVisible (false);
    repaint();
    // A frame may have renewed the countdown since it was read above, with the timer still
    // running: the timer then starts again and shows the warning from its next tick.
    timerStarts.stopped ([this] { stopTimer(); }, [this] { return countdown != 0; },
                         [this] { startTimer (timerIntervalMs); });
}

void WarningPanel::countClipFrame (float clipLevel, bool infoPanelVisible)
{
    if (infoPanelVisible)
    {
        countdown = 0;
        return;
    }

    // Clean frames count down to zero and stop there; a clean frame at zero changes nothing.
    int count = clipCount;
    if (clipLevel != 0.0f)
        ++count;
    else if (count > 0)
        --count;
    else
        return;

    clipCount = count;

    if (count >= warningFrames)
    {
        const int ticks = count >= longWarningFrames ? longCountdown : shortCountdown;
        timerStarts.request ([this, ticks] { countdown = ticks; }, [this] { startTimer (timerIntervalMs); });
    }
}
