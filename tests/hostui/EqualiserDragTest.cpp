// Dragging an equaliser point in the editor of the built VST3 module, with real mouse events
// that the X server sends to the module's window, changes what the module renders.

#include "host/HostTestSupport.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <functional>

namespace ampliora::hosttest
{
namespace
{
constexpr double rate = 48000.0;

// The editor opens at half its design size: the equaliser at (64, 984, 896, 216) / 2.
const juce::Rectangle<int> equaliserArea{32, 492, 448, 108};

// The X server's pointer, moved and pressed through the XTEST extension as a user would.
class ServerPointer
{
public:
    ServerPointer()
        : display (XOpenDisplay (nullptr))
    {
    }
    ~ServerPointer()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool available() const
    {
        int event, error, major, minor;
        return display != nullptr && XTestQueryExtension (display, &event, &error, &major, &minor);
    }

    void moveTo (juce::Point<int> screen)
    {
        XTestFakeMotionEvent (display, -1, screen.x, screen.y, CurrentTime);
        XFlush (display);
        pumpMessages (30);
    }

    void button (bool down)
    {
        XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
        XFlush (display);
        pumpMessages (60);
    }

    void click (juce::Point<int> screen)
    {
        moveTo (screen);
        button (true);
        button (false);
    }

    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        moveTo (from);
        button (true);
        constexpr int steps = 12;
        for (int i = 1; i <= steps; ++i)
            moveTo (from + (to - from) * i / steps);
        button (false);
    }

private:
    Display* display;
};

juce::AudioBuffer<float> sine (int numSamples, float frequency)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto value =
            0.1f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);
        buffer.setSample (0, i, value);
        buffer.setSample (1, i, value);
    }
    return buffer;
}

// Frequency at a position of the equaliser's axis.
float frequencyAt (float x) { return 40.0f + 20000.0f * x * x * x * x; }

class EqualiserDrag : public testing::Test
{
protected:
    void SetUp() override
    {
        AMPLIORA_NEED_DISPLAY ("the pointer tests");
        if (!pointer.available())
            GTEST_SKIP() << "No X display with the XTEST extension: start Xvfb to run this test";

        for (const auto& format : moduleFormats())
            if (format.label == "VST3")
                host = loadPrepared (format, rate, 512);
        ASSERT_NE (host, nullptr);

        window.reset (host->instance().createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->setTopLeftPosition (40, 40);
        window->addToDesktop (0);
        window->setVisible (true);

        // The module's view is embedded once the window is on screen; it opens at 512 x 624.
        ASSERT_TRUE (
            pumpUntil ([this] { return window->getWidth() == 512 && window->getHeight() == 624; }, 5000))
            << window->getWidth() << " x " << window->getHeight();
        pumpMessages (500);
    }

    void TearDown() override
    {
        window.reset();
        host.reset();
    }

    // Screen position of a point of the equaliser (x, y normalised; y = 0 at the top).
    juce::Point<int> onScreen (float x, float y) const
    {
        const auto area = equaliserArea + window->getScreenPosition();
        return {area.getX() + juce::roundToInt (x * (float) area.getWidth()),
                area.getY() + juce::roundToInt (y * (float) area.getHeight())};
    }

    float parameter (const juce::String& id) const { return host->findParameter (id)->getValue(); }

    // The module handles the server's events as the host's message loop runs: wait for them.
    bool waitForParameter (const juce::String& id, float value, float tolerance)
    {
        return pumpUntil ([&] { return std::abs (parameter (id) - value) <= tolerance; }, 5000);
    }

    // The module's window may take a moment to take input after it shows: click until the
    // point is there.
    bool addPointByClicking (juce::Point<int> screen)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            pointer.click (screen);
            if (waitForParameter ("numEQ", 3.0f / 16.0f, 0.0f))
                return true;
        }
        return false;
    }

    // Level change in dB of a tone through the module, measured once the tone has settled.
    float levelChange (float frequency)
    {
        const int frame = host->latencySamples();
        const int length = 8 * frame;
        const auto input = sine (length, frequency);
        const auto output = host->render (input, 512);
        const int start = 4 * frame;
        return juce::Decibels::gainToDecibels (output.getRMSLevel (0, start, length - start) /
                                               input.getRMSLevel (0, start - frame - 1, length - start));
    }

    ServerPointer pointer;
    std::unique_ptr<host::PluginHost> host;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};

// About 118 Hz and 6370 Hz on the equaliser's axis.
constexpr float low = 0.25f, high = 0.75f;

TEST_F (EqualiserDrag, PointAddedOnTheCurveAndDraggedUpLiftsItsTone)
{
    EXPECT_NEAR (levelChange (frequencyAt (low)), 0.0f, 0.1f);
    EXPECT_NEAR (levelChange (frequencyAt (high)), 0.0f, 0.1f);

    // A click on the flat curve adds a point there; it does not change the sound yet.
    ASSERT_TRUE (addPointByClicking (onScreen (low, 0.5f)));
    EXPECT_NEAR (parameter ("eqX1"), low, 1.5f / 448.0f);
    EXPECT_NEAR (parameter ("eqY1"), 0.5f, 1.5f / 108.0f);
    EXPECT_NEAR (levelChange (frequencyAt (low)), 0.0f, 0.1f);

    pointer.drag (onScreen (low, 0.5f), onScreen (low, 0.1f));
    EXPECT_TRUE (waitForParameter ("eqY1", 0.1f, 1.5f / 108.0f)) << parameter ("eqY1");
    EXPECT_NEAR (parameter ("eqX1"), low, 1.5f / 448.0f);
    const float lowLifted = levelChange (frequencyAt (low));
    EXPECT_GT (lowLifted, 8.0f);
    EXPECT_GT (lowLifted - levelChange (frequencyAt (high)), 4.0f);
}

TEST_F (EqualiserDrag, PointDraggedAcrossTakesTheBoostAlong)
{
    ASSERT_TRUE (addPointByClicking (onScreen (low, 0.5f)));
    pointer.drag (onScreen (low, 0.5f), onScreen (low, 0.1f));
    ASSERT_TRUE (waitForParameter ("eqY1", 0.1f, 1.5f / 108.0f)) << parameter ("eqY1");
    const float lowBefore = levelChange (frequencyAt (low));
    const float highBefore = levelChange (frequencyAt (high));
    EXPECT_GT (lowBefore - highBefore, 4.0f);

    // Only x changes: the equaliser must follow all the same.
    pointer.drag (onScreen (low, 0.1f), onScreen (high, 0.1f));
    EXPECT_TRUE (waitForParameter ("eqX1", high, 1.5f / 448.0f)) << parameter ("eqX1");
    EXPECT_NEAR (parameter ("eqY1"), 0.1f, 1.5f / 108.0f);
    const float highAfter = levelChange (frequencyAt (high));
    const float lowAfter = levelChange (frequencyAt (low));
    EXPECT_GT (highAfter, 8.0f);
    EXPECT_GT (highAfter - highBefore, 4.0f);
    EXPECT_GT (lowBefore - lowAfter, 4.0f);
}
} // namespace
} // namespace ampliora::hosttest
