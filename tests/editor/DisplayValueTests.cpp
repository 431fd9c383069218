// The numbers behind the displays, without a GL context: viewports, the per-frame display values
// and their decay, clip counting and the warning it starts, the spectrum's stored red, and the
// clipping warning and shape curve as drawn by their components.

#include "editor/DynamicTexture.h"
#include "editor/ImagingValues.h"
#include "editor/PanelViewport.h"
#include "editor/ShapePanel.h"
#include "editor/WarningPanel.h"
#include "engine/AmplioraProAudioProcessor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>

namespace
{
struct ViewportCase
{
    juce::Rectangle<int> panel;
    int editorHeight;
    float scale;
    juce::Rectangle<int> viewport;
};

// The render side of one frame as the imaging render runs it: read and decay, then count.
class DisplayFrames : public testing::Test
{
protected:
    ImagingValues frame (bool infoPanelVisible = false)
    {
        const auto values = takeImagingValues (processor, algorithm, frameCount++);
        warning.countClipFrame (values.clipped, infoPanelVisible);
        return values;
    }

    void setAlgorithm (int index)
    {
        auto& parameter = harness::parameter (processor, "parAlgo");
        harness::automate (parameter, parameter.convertTo0to1 ((float) index));
    }

    void setWidth (float width)
    {
        harness::automate (harness::parameter (processor, "parStereoWidth"), width);
    }

    AmplioraProAudioProcessor processor;
    const std::atomic<float>& algorithm = *processor.apvts.getRawParameterValue ("parAlgo");
    WarningPanel warning;
    juce::uint32 frameCount = 0;
};

// Rows of an image that hold any ink (alpha above a threshold).
struct Ink
{
    int rows = 0;
    float centre = 0.0f; // mean row of the inked pixels
    int maxAlpha = 0;
};

Ink inkBetween (const juce::Image& image, int firstRow, int endRow)
{
    Ink ink;
    double rowSum = 0.0;
    int pixels = 0;
    for (int y = firstRow; y < endRow; ++y)
    {
        bool inked = false;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const int alpha = image.getPixelAt (x, y).getAlpha();
            ink.maxAlpha = std::max (ink.maxAlpha, alpha);
            if (alpha > 32)
            {
                inked = true;
                rowSum += y;
                ++pixels;
            }
        }
        ink.rows += inked ? 1 : 0;
    }
    ink.centre = pixels > 0 ? (float) (rowSum / pixels) : -1.0f;
    return ink;
}

// A warning whose hiding runs one clipping frame of the render, as the render thread may between
// the tick's look at the countdown and the timer's stop.
struct WarningWithFrameOnHide : WarningPanel
{
    void visibilityChanged() override
    {
        if (!isVisible() && std::exchange (frameOnHide, false))
            countClipFrame (1.0f, false);
    }

    bool frameOnHide = false;
};

juce::Image paintOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}
} // namespace

TEST (PanelViewports, CountRowsFromTheBottomAtTheRenderingScale)
{
    const ViewportCase cases[] = {
        {{10, 20, 300, 200}, 1000, 1.5f, {15, 1170, 450, 300}},
        {{192, 128, 640, 640}, 1248, 1.0f, {192, 480, 640, 640}},
        {{96, 64, 320, 320}, 624, 2.0f, {192, 480, 640, 640}},
        {{96, 400, 320, 16}, 624, 1.0f, {96, 208, 320, 16}},
        // Ties round to the even integer: 0.5 -> 0, 1.5 -> 2.
        {{1, 1, 3, 3}, 10, 0.5f, {0, 3, 2, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (panelViewport (c.panel, c.editorHeight, c.scale), c.viewport) << c.panel.toString();
}

TEST_F (DisplayFrames, OneFullScaleClipShowsOnTenFramesAndStartsNoWarning)
{
    processor.clipLevel = 1.0f;
    int framesShown = 0, highestCount = 0;
    std::vector<int> counts;

    for (int i = 0; i < 25; ++i)
    {
        const auto values = frame();
        if (i < 10)
            EXPECT_GT (values.clipped, 0.0f) << i;
        else
            EXPECT_EQ (values.clipped, 0.0f) << i;
        framesShown += values.clipped > 0.0f ? 1 : 0;
        highestCount = std::max (highestCount, warning.clipCount.load());
        counts.push_back (warning.clipCount);
    }

    EXPECT_EQ (framesShown, 10);
    EXPECT_EQ (highestCount, 10);
    EXPECT_EQ (counts[10], 9); // falls by one per clean frame
    EXPECT_EQ (counts[19], 0);
    EXPECT_EQ (counts[24], 0);
    EXPECT_EQ (warning.countdown.load(), 0);
    EXPECT_FALSE (warning.isTimerRunning());
}

TEST_F (DisplayFrames, NetClipFramesStartTheWarningAndLengthenIt)
{
    // clipLevel held at 1 by the audio thread: frame n is the n-th net clipping frame.
    for (int n = 1; n <= 40; ++n)
    {
        processor.clipLevel = 1.0f;
        frame();
        SCOPED_TRACE (n);
        EXPECT_EQ (warning.clipCount.load(), n);
        EXPECT_EQ (warning.countdown.load(), n < 13 ? 0 : (n < 31 ? 10 : 30));
        EXPECT_EQ (warning.isTimerRunning(), n >= 13);
    }

    // Clean frames count down; at or above 13 each one still renews the countdown.
    processor.clipLevel = 0.0f;
    warning.countdown = 3;
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ (warning.clipCount.load(), 37);
    EXPECT_EQ (warning.countdown.load(), 30);

    warning.clipCount = 13;
    warning.countdown = 3;
    frame();
    EXPECT_EQ (warning.clipCount.load(), 12);
    EXPECT_EQ (warning.countdown.load(), 3) << "below 13 the countdown runs out on its own";
    warning.stopTimer();
}

TEST_F (DisplayFrames, TheInformationPanelCutsTheWarningShortAndFreezesTheCount)
{
    for (int n = 0; n < 20; ++n)
    {
        processor.clipLevel = 1.0f;
        frame();
    }
    ASSERT_EQ (warning.countdown.load(), 10);

    for (int n = 0; n < 5; ++n)
    {
        processor.clipLevel = 1.0f;
        frame (true);
        EXPECT_EQ (warning.countdown.load(), 0);
        EXPECT_EQ (warning.clipCount.load(), 20);
    }
    warning.stopTimer();
}

TEST_F (DisplayFrames, MonoExpandOnlyWithTheMonoSplitAlgorithmAboveNeutralWidth)
{
    struct Case
    {
        int algorithm;
        float width;
        float monoExpand;
    };
    const Case cases[] = {{3, 0.75f, 0.5f}, {3, 1.0f, 1.0f}, {3, 0.5f, 0.0f}, {3, 0.3f, 0.0f},
                          {0, 0.75f, 0.0f}, {1, 1.0f, 0.0f}, {2, 0.75f, 0.0f}};
    for (const auto& c : cases)
    {
        setAlgorithm (c.algorithm);
        setWidth (c.width);
        EXPECT_FLOAT_EQ (frame().monoExpand, c.monoExpand) << c.algorithm << " / " << c.width;
    }
}

TEST_F (DisplayFrames, PeaksDecayMetersResetAndTheTickerCounts)
{
    processor.peakLeft = 1.0f;
    processor.peakRight = 0.5f;
    processor.punchMeter = 0.3f;
    processor.sizzleMeter = 0.2f;

    const auto first = frame();
    EXPECT_FLOAT_EQ (first.stereo[0], 1.0f);
    EXPECT_FLOAT_EQ (first.stereo[1], 0.875f); // 1 - 0.5^3
    EXPECT_FLOAT_EQ (first.stereo[2], 0.3f);
    EXPECT_FLOAT_EQ (first.stereo[3], 0.2f);
    EXPECT_EQ (first.ticker, 0.0f);
    EXPECT_FLOAT_EQ (processor.peakLeft, 0.93f);
    EXPECT_EQ (processor.punchMeter.load(), 0.0f);
    EXPECT_EQ (processor.sizzleMeter.load(), 0.0f);

    const auto second = frame();
    EXPECT_EQ (second.stereo[2], 0.0f);
    EXPECT_FLOAT_EQ (second.ticker, 0.05f);

    // A peak of 1 falls below 0.001 after 96 frames, not before.
    for (int i = 2; i < 95; ++i)
        frame();
    EXPECT_GE (processor.peakLeft.load(), 0.001f);
    frame();
    EXPECT_LT (processor.peakLeft.load(), 0.001f);

    // The frame count wraps; the ticker takes it as an unsigned number.
    frameCount = std::numeric_limits<juce::uint32>::max();
    EXPECT_FLOAT_EQ (frame().ticker, 4294967295.0f * 0.05f);
    EXPECT_EQ (frameCount, 0u);
}

TEST (SpectrumTexture, StoredRedOfDisplayValues)
{
    const std::pair<float, int> cases[] = {
        {0.0f, 0},       {0.000001f, 24},
        {0.001f, 96},    {0.01f, 152},
        {0.1f, 241},     {0.1305f, 255},
        {0.13169f, 255}, {1.0f, 255},
        {1.0e9f, 255},   {std::numeric_limits<float>::infinity(), 255},
        {-0.5f, 0},      {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [value, red] : cases)
        EXPECT_EQ ((int) spectrumRed (value), red) << value;

    // Without a current GL context (this is not the render thread) nothing is loaded.
    SpectralStereoEngine::DisplaySpectrum spectrum;
    DynamicTexture source;
    juce::OpenGLTexture texture;
    EXPECT_FALSE (source.loadSpectrum (texture, &spectrum));
    EXPECT_FALSE (source.loadSpectrum (texture, nullptr));
    EXPECT_TRUE (source.image.isNull());
}

TEST (ClippingWarning, DrawsItsLinesByCountdown)
{
    WarningPanel warning;
    warning.setSize (400, 240);
    EXPECT_FLOAT_EQ (warning.warningFont.getHeight(), 36.0f);

    // e = 84: "WARNING!" centred 42 pixels above the centre (120), "reduce gain" 42 below.
    struct Case
    {
        int countdown;
        bool first, second;
        int maxAlpha;
    };
    const Case cases[] = {{30, true, true, 255},  {16, true, true, 255}, {15, true, false, 255},
                          {10, true, false, 255}, {5, true, false, 128}, {0, false, false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.countdown);
        warning.countdown = c.countdown;
        const auto image = paintOf (warning);
        const auto upper = inkBetween (image, 0, 120);
        const auto lower = inkBetween (image, 120, 240);
        EXPECT_EQ (upper.rows > 0, c.first);
        EXPECT_EQ (lower.rows > 0, c.second);
        EXPECT_NEAR (std::max (upper.maxAlpha, lower.maxAlpha), c.maxAlpha, 3);
        if (c.first)
        {
            EXPECT_NEAR (upper.centre, 78.0f, 6.0f);
        }
        if (c.second)
        {
            EXPECT_NEAR (lower.centre, 162.0f, 6.0f);
        }
    }

    warning.setSize (400, 40);
    EXPECT_FLOAT_EQ (warning.warningFont.getHeight(), 8.0f);
}

TEST (ClippingWarning, TicksCountDownThenHideAndStop)
{
    WarningPanel warning;
    warning.setVisible (false);
    warning.countClipFrame (1.0f, false);
    warning.clipCount = 12;
    warning.countClipFrame (1.0f, false);
    ASSERT_TRUE (warning.isTimerRunning());
    ASSERT_EQ (warning.countdown.load(), 10);

    for (int tick = 1; tick <= 10; ++tick)
    {
        warning.timerCallback();
        EXPECT_EQ (warning.countdown.load(), 10 - tick);
        EXPECT_TRUE (warning.isVisible());
        EXPECT_TRUE (warning.isTimerRunning());
    }

    warning.timerCallback();
    EXPECT_FALSE (warning.isVisible());
    EXPECT_FALSE (warning.isTimerRunning());

    // The next run starts the timer again.
    warning.countClipFrame (1.0f, false);
    EXPECT_TRUE (warning.isTimerRunning());
}

TEST (ClippingWarning, AClippingFrameWhileTheTimerStopsStillShowsTheWarning)
{
    WarningWithFrameOnHide warning;
    warning.clipCount = 12;
    warning.countClipFrame (1.0f, false);
    ASSERT_TRUE (warning.isTimerRunning());
    warning.setVisible (true);

    // The warning has run out; the tick that stops the timer meets a frame that renews it.
    warning.countdown = 0;
    warning.frameOnHide = true;
    warning.timerCallback();
    EXPECT_FALSE (warning.frameOnHide);
    EXPECT_EQ (warning.countdown.load(), 10);
    ASSERT_TRUE (warning.isTimerRunning());

    warning.timerCallback();
    EXPECT_TRUE (warning.isVisible());
    EXPECT_EQ (warning.countdown.load(), 9);
}

// The render thread's clipping frames against the ticks that stop the warning, round after round:
// whichever comes first, a renewed countdown always has its timer running.
TEST (Concurrency, ClippingFramesWhileTheWarningStopsAlwaysLeaveItsTimerRunning)
{
#if defined(__SANITIZE_THREAD__)
    constexpr int rounds = 300;
#else
    constexpr int rounds = 3000;
#endif
    WarningPanel warning;
    warning.clipCount = 12;
    warning.countClipFrame (1.0f, false); // the first start on this, the message thread
    ASSERT_TRUE (warning.isTimerRunning());

    std::atomic<int> go{-1}, done{-1};
    std::thread render (
        [&]
        {
            for (int round = 0; round < rounds; ++round)
            {
                while (go.load() != round)
                    std::this_thread::yield();
                warning.countClipFrame (1.0f, false);
                done = round;
            }
        });

    int stoppedWithACountdown = 0;
    for (int round = 0; round < rounds; ++round)
    {
        warning.countdown = 0; // run out: this tick stops the timer unless the frame comes first
        go = round;
        warning.timerCallback();
        while (done.load() != round)
            std::this_thread::yield();
        if (!warning.isTimerRunning())
            ++stoppedWithACountdown;
    }
    render.join();
    EXPECT_EQ (stoppedWithACountdown, 0);
    EXPECT_NE (warning.countdown.load(), 0);
}

TEST (ShapeCurve, TransferFunctionOfTheShapeStage)
{
    // Every amount keeps -1, 0 and 1 in place, is odd and bends more as the amount grows.
    float previous = 0.0f;
    for (const float amount : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f})
    {
        SCOPED_TRACE (amount);
        EXPECT_FLOAT_EQ (shapeTransfer (-1.0f, amount), -1.0f);
        EXPECT_FLOAT_EQ (shapeTransfer (1.0f, amount), 1.0f);
        EXPECT_EQ (shapeTransfer (0.0f, amount), 0.0f);
        float last = -1.0f;
        for (int k = 0; k <= 20; ++k)
        {
            const float d = -1.0f + 0.1f * (float) k;
            EXPECT_FLOAT_EQ (shapeTransfer (-d, amount), -shapeTransfer (d, amount));
            EXPECT_GE (shapeTransfer (d, amount), last - 1.0e-6f);
            last = shapeTransfer (d, amount);
        }
        EXPECT_GE (shapeTransfer (0.5f, amount), previous);
        previous = shapeTransfer (0.5f, amount);
    }

    // Worked by hand at d = 0.5: stage 1 alone, both cubic stages, and the third stage at 2.
    EXPECT_FLOAT_EQ (shapeTransfer (0.5f, 0.0f), 0.5f);
    EXPECT_NEAR (shapeTransfer (0.5f, 0.5f), 0.59375f, 1.0e-6f);
    EXPECT_NEAR (shapeTransfer (0.5f, 0.75f), 0.735056f, 1.0e-5f);
    EXPECT_NEAR (shapeTransfer (0.5f, 1.0f), 0.868774f, 1.0e-5f);
    EXPECT_NEAR (shapeTransfer (0.5f, 2.0f), 0.952064f, 1.0e-5f);
}

TEST (ShapeCurve, PopUpStrokesTheCurveCornerToCorner)
{
    AmplioraProAudioProcessor processor;
    ShapePanel panel (processor);
    panel.setSize (96, 96);

    for (const float amount : {0.0f, 1.0f, 2.0f})
    {
        SCOPED_TRACE (amount);
        processor.shapeDisplay = amount;
        const auto image = paintOf (panel);

        int points = 0;
        for (juce::Path::Iterator it (panel.curve); it.next();)
            points += it.elementType == juce::Path::Iterator::startNewSubPath ||
                              it.elementType == juce::Path::Iterator::lineTo
                          ? 1
                          : 0;
        EXPECT_EQ (points, ShapePanel::numCurvePoints);
        const auto bounds = panel.curve.getBounds();
        for (const auto& [edge, expected] : {std::pair{bounds.getX(), 2.0f},
                                            {bounds.getY(), 2.0f},
                                            {bounds.getRight(), 94.0f},
                                            {bounds.getBottom(), 94.0f}})
            EXPECT_NEAR (edge, expected, 1.0e-4f);

        // Translucent dark red where the curve does not pass, white on the curve at the centre.
        const auto background = image.getPixelAt (90, 90);
        EXPECT_EQ (background.getAlpha(), 0xc0);
        EXPECT_NEAR (background.getRed(), 0x40, 2);
        const auto centre = image.getPixelAt (48, 48);
        EXPECT_GT (centre.getGreen(), 200);
    }

    // With no shaping the curve is the diagonal from the bottom left to the top right.
    processor.shapeDisplay = 0.0f;
    const auto diagonal = paintOf (panel);
    EXPECT_GT (diagonal.getPixelAt (24, 71).getGreen(), 200);
    EXPECT_GT (diagonal.getPixelAt (71, 24).getGreen(), 200);
    EXPECT_LT (diagonal.getPixelAt (24, 24).getGreen(), 40);
}
