// Opening the plug-in's window in a host: the editor of the built VST3 module, embedded the way
// JUCE's own host embeds it, while audio runs on a thread of its own.

#include "HostTestSupport.h"

#include "support/HeapUsage.h"

#include <atomic>
#include <iostream>
#include <thread>

namespace ampliora::hosttest
{
namespace
{
// Processes blocks in real time on its own thread, as a host's audio callback does: a value the
// host set reaches the plug-in with the next block.
class AudioThread
{
public:
    AudioThread (host::PluginHost& hostToRun, int blockSize)
        : host (hostToRun)
        , input (makeNoise (2, blockSize, 0.3f, 5))
    {
        thread = std::thread (
            [this]
            {
                const auto blockTime = (int) (1000.0 * input.getNumSamples() / host.sampleRate());
                while (running)
                {
                    host.render (input, input.getNumSamples());
                    ++blocks;
                    std::this_thread::sleep_for (std::chrono::milliseconds (juce::jmax (1, blockTime)));
                }
            });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    int blocksProcessed() const { return blocks; }

private:
    host::PluginHost& host;
    const juce::AudioBuffer<float> input;
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread thread;
};

const ModuleFormat& vst3Module()
{
    for (const auto& format : moduleFormats())
        if (format.label == "VST3")
            return format;
    throw std::logic_error ("no VST3 module configured");
}

// The linear sliders and a knob, at values away from every default and from each other.
struct Setting
{
    const char* id;
    float normalisedValue;
};
const Setting userSettings[]{
    {"parGain", 0.8f}, {"parStereoWidth", 0.2f}, {"parEQGain", 0.9f}, {"parPunch", 0.3f}};

// The host sets the user's values and opens the window at once, before any block has carried
// the values to the plug-in. Opening a window must not hand anything back to the host.
TEST (EditorOpeningHostTest, OpeningTheWindowKeepsTheHostsValues)
{
    AMPLIORA_NEED_DISPLAY ("the hosted editor tests");

    const auto host = loadPrepared (vst3Module(), 48000.0, 256);

    for (int opening = 0; opening < 3; ++opening)
    {
        SCOPED_TRACE (opening);
        // Other values at every opening, so each one has values in flight.
        const auto valueOf = [opening] (const Setting& setting)
        { return juce::jlimit (0.0f, 1.0f, setting.normalisedValue + 0.05f * (float) opening); };
        for (const auto& setting : userSettings)
            host->setParameter (setting.id, valueOf (setting));

        std::unique_ptr<juce::AudioProcessorEditor> window (host->instance().createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->setTopLeftPosition (0, 0);
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);

        {
            const AudioThread audio (*host, 256);
            pumpMessages (1500);
            EXPECT_GT (audio.blocksProcessed(), 10);
        }

        EXPECT_GT (window->getWidth(), 200) << "the plug-in's window was not embedded";

        for (const auto& setting : userSettings)
            EXPECT_FLOAT_EQ (host->findParameter (setting.id)->getValue(), valueOf (setting)) << setting.id;

        window.reset();
        pumpMessages (100);
    }
}

// A host opens and closes the window many times while audio runs: some windows draw for a while,
// others close before the host's message loop runs again. The heap must not grow with openings;
// a window's drawing surface left behind per opening (or per second one) would show far above
// the limit, which leaves room for the caches of the host, the X client and the driver.
TEST (EditorOpeningHostTest, MemoryDoesNotGrowWithOpenings)
{
    AMPLIORA_NEED_DISPLAY ("the hosted editor tests");

    const auto host = loadPrepared (vst3Module(), 48000.0, 256);
    const AudioThread audio (*host, 256);
    double surfaceBytes = 0.0;

    const auto openAndClose = [&] (int opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (host->instance().createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->setTopLeftPosition (0, 0);
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);
        surfaceBytes = 4.0 * window->getWidth() * window->getHeight();

        // However far the plug-in's render thread gets meanwhile, nothing may stay behind.
        if (opening % 2 == 0)
            pumpMessages (200);
        else
            juce::Thread::sleep (200); // a busy host: no message reaches the window before it closes

        window.reset();
        pumpMessages (50);
    };

    // The first openings fill the caches that live as long as the process.
    for (int opening = 0; opening < 6; ++opening)
        openAndClose (opening);

    const auto before = (double) testsupport::heapInUse();
    constexpr int openings = 30;
    for (int opening = 0; opening < openings; ++opening)
        openAndClose (opening);

    const auto growthPerOpening = ((double) testsupport::heapInUse() - before) / openings;
    EXPECT_GT (audio.blocksProcessed(), 0);
    EXPECT_GT (surfaceBytes, 200.0 * 200.0 * 4.0) << "the plug-in's window was not embedded";
    EXPECT_LT (growthPerOpening, surfaceBytes / 16)
        << "bytes kept per opening; a window's surface holds " << surfaceBytes;
    std::cout << "[ NOTE     ] heap growth per opening: " << juce::roundToInt (growthPerOpening)
              << " bytes\n";
}
} // namespace
} // namespace ampliora::hosttest
