// The built VST3 module's editor on screen, opened by a host while audio runs through the
// plug-in on another thread: every imaging style lights and moves the imaging display, and the
// spectrum and width displays are lit. One screenshot per style goes into the build folder.

#include "host/HostTestSupport.h"

#include <array>
#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>
#include <vector>

namespace ampliora::hosttest
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Music-like stereo: a bass note and a chord whose levels swell differently on the two sides,
// with drum-like noise bursts for the transient meters. Peaks stay below full scale.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& pluginToRun)
        : plugin (pluginToRun)
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (7);
        constexpr double twoPi = juce::MathConstants<double>::twoPi;

        while (running)
        {
            for (int i = 0; i < blockSize; ++i, ++sample)
            {
                const double t = (double) sample / sampleRate;
                const float swellLeft = (float) (0.5 + 0.4 * std::sin (twoPi * 0.7 * t));
                const float swellRight = (float) (0.5 + 0.4 * std::sin (twoPi * 0.45 * t + 1.0));
                const float beat = std::fmod ((float) t, 0.25f) < 0.03f ? 0.35f : 0.0f;
                const float bass = (float) std::sin (twoPi * 55.0 * t);
                const float chord = (float) (std::sin (twoPi * 440.0 * t) + std::sin (twoPi * 554.4 * t) +
                                             std::sin (twoPi * 3520.0 * t)) /
                                    3.0f;
                const float noise = beat * (2.0f * random.nextFloat() - 1.0f);
                buffer.setSample (0, i, 0.55f * swellLeft * (0.6f * bass + 0.4f * chord) + noise);
                buffer.setSample (1, i, 0.55f * swellRight * (0.3f * bass + 0.7f * chord) - noise);
            }

            plugin.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::microseconds (2000));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running{true};
    juce::int64 sample = 0;
    std::thread thread;
};

juce::Image captureScreen (const juce::File& file)
{
    file.deleteFile();
    juce::ChildProcess import;
    if (!import.start (juce::StringArray{"import", "-window", "root", file.getFullPathName()}))
        return {};
    import.waitForProcessToFinish (20000);
    return juce::ImageFileFormat::loadFrom (file);
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

// The editor's display areas at its size, from the 1024 x 1248 design space.
juce::Rectangle<int> displayArea (juce::Rectangle<int> design, juce::Rectangle<int> editor)
{
    const float s = (float) editor.getWidth() / 1024.0f;
    return design.toFloat().transformedBy (juce::AffineTransform::scale (s)).toNearestInt().reduced (2);
}

struct AreaFigures
{
    float brightest = 0.0f; // largest colour component, 0..1
    int litPixels = 0;      // pixels with a component above 0.25
};

AreaFigures figuresOf (const juce::Image& image, juce::Rectangle<int> area)
{
    AreaFigures figures;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const float m = std::max ({c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue()});
            figures.brightest = std::max (figures.brightest, m);
            figures.litPixels += m > 0.25f ? 1 : 0;
        }
    return figures;
}

// The hue of an area's lit pixels as chromaticity (r, g, b over their sum): each style tints the
// spectrum with its own colour, whatever the level of the audio.
std::array<float, 3> litChromaticity (const juce::Image& image, juce::Rectangle<int> area)
{
    std::array<float, 3> sum{};
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (std::max ({c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue()}) > 0.25f)
                sum = {sum[0] + c.getFloatRed(), sum[1] + c.getFloatGreen(), sum[2] + c.getFloatBlue()};
        }
    const float total = std::max (sum[0] + sum[1] + sum[2], 1.0e-6f);
    return {sum[0] / total, sum[1] / total, sum[2] / total};
}

int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            changed += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) +
                                   std::abs (p.getBlue() - q.getBlue()) >
                               24
                           ? 1
                           : 0;
        }
    return changed;
}
} // namespace

TEST (HostedEditor, ShowsEveryImagingStyleWithLiveDisplays)
{
    AMPLIORA_NEED_DISPLAY ("the hosted editor tests");

    const juce::File folder (AMPLIORA_TEST_OUTPUT_DIR);
    folder.createDirectory();
    auto host = loadPrepared (moduleFormats().front(), sampleRate, blockSize);

    const juce::Rectangle<int> mainDesign{192, 128, 640, 640}, widthDesign{192, 800, 640, 32},
        spectrumDesign{64, 984, 896, 216};

    std::vector<std::array<float, 3>> styleHues;
    for (int mode = 0; mode < 6; ++mode)
    {
        SCOPED_TRACE ("imaging mode " + std::to_string (mode));

        // The editor takes its style from "parImaging" when it opens.
        host->setParameter ("parImaging", (float) mode / 16.0f);
        host->render (juce::AudioBuffer<float> (2, blockSize), blockSize);

        AudioThread audio (host->instance());
        std::unique_ptr<juce::AudioProcessorEditor> editor (host->instance().createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        const auto bounds = editor->getScreenBounds();
        const auto mainArea = displayArea (mainDesign, bounds).translated (bounds.getX(), bounds.getY());
        const auto widthArea = displayArea (widthDesign, bounds).translated (bounds.getX(), bounds.getY());
        const auto spectrumArea =
            displayArea (spectrumDesign, bounds).translated (bounds.getX(), bounds.getY());
        const auto isLit = [&] (const juce::Image& screen)
        {
            const auto imaging = figuresOf (screen, mainArea);
            return imaging.brightest > 0.5f &&
                   imaging.litPixels > mainArea.getWidth() * mainArea.getHeight() / 100 &&
                   figuresOf (screen, widthArea).brightest > 0.5f &&
                   figuresOf (screen, spectrumArea).litPixels >
                       spectrumArea.getWidth() * spectrumArea.getHeight() / 50;
        };

        const auto isMoving = [&] (const juce::Image& a, const juce::Image& b)
        { return changedPixels (a, b, mainArea) > mainArea.getWidth() * mainArea.getHeight() / 200; };

        // A loaded machine takes a while to bring up the context and the first output, and other
        // tests may open windows on the same display meanwhile: the window is raised before each
        // pair of captures, and up to about ten seconds are allowed for a pair that shows it live.
        const auto shotFile = folder.getChildFile ("editor-imaging-mode-" + juce::String (mode) + ".png");
        juce::Image first, second;
        for (int attempt = 0; attempt < 12 && !(first.isValid() && isLit (first) && isMoving (first, second));
             ++attempt)
        {
            editor->toFront (false);
            pumpMessages (attempt == 0 ? 1500 : 500);
            first = captureScreen (shotFile);
            if (!first.isValid())
                GTEST_SKIP() << "ImageMagick's import could not capture the screen";
            pumpMessages (250);
            second = captureScreen (folder.getChildFile ("editor-imaging-mode-later.png"));
            ASSERT_TRUE (second.isValid());
        }

        ASSERT_TRUE (writePng (first.getClippedImage (bounds), shotFile));
        std::cout << "[ NOTE     ] screenshot: " << shotFile.getFullPathName() << "\n";

        const auto imaging = figuresOf (first, mainArea);
        EXPECT_GT (imaging.brightest, 0.5f);
        EXPECT_GT (imaging.litPixels, mainArea.getWidth() * mainArea.getHeight() / 100);
        EXPECT_TRUE (isMoving (first, second)) << "the imaging display does not move";
        EXPECT_GT (figuresOf (first, widthArea).brightest, 0.5f);
        EXPECT_GT (figuresOf (first, spectrumArea).litPixels,
                   spectrumArea.getWidth() * spectrumArea.getHeight() / 50)
            << "the spectrum is dark";

        // A capture of some other window, or a style that did not take, repeats an earlier hue.
        const auto hue = litChromaticity (first, spectrumArea);
        for (size_t earlier = 0; earlier < styleHues.size(); ++earlier)
        {
            const auto& other = styleHues[earlier];
            const float distance = std::hypot (hue[0] - other[0], hue[1] - other[1], hue[2] - other[2]);
            EXPECT_GT (distance, 0.05f) << "the spectrum looks like that of mode " << earlier;
        }
        styleHues.push_back (hue);

        editor.reset();
        pumpMessages (100);
    }
    folder.getChildFile ("editor-imaging-mode-later.png").deleteFile();
}
} // namespace ampliora::hosttest
