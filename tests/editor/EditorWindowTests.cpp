// The editor in a real window on the X display: it renders (a screenshot goes into the build
// folder), survives being opened and closed many times while audio is processed, and leaves no
// memory behind when it closes.

#include "EditorTestSupport.h"
#include "support/HeapUsage.h"

#include <atomic>
#include <iostream>
#include <thread>

namespace
{
juce::File testOutputFolder()
{
    const juce::File folder (AMPLIORA_TEST_OUTPUT_DIR);
    folder.createDirectory();
    return folder;
}

// Number of distinct colours among a grid of samples: a blank window shows one or two.
int distinctColours (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::SortedSet<juce::uint32> colours;
    for (int y = area.getY(); y < area.getBottom(); y += 4)
        for (int x = area.getX(); x < area.getRight(); x += 4)
            colours.add (image.getPixelAt (x, y).getARGB());
    return colours.size();
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

// Captures the X screen with ImageMagick's import; an invalid image when that is not possible.
juce::Image captureScreen (const juce::File& file)
{
    file.deleteFile();
    juce::ChildProcess import;
    if (! import.start (juce::StringArray { "import", "-window", "root", file.getFullPathName() }))
        return {};
    import.waitForProcessToFinish (20000);
    return juce::ImageFileFormat::loadFrom (file);
}

// Waits for a condition set by another thread without dispatching any message meanwhile.
bool waitWithoutMessages (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

class AudioThread
{
public:
    explicit AudioThread (AmplioraProAudioProcessor& processorToRun) : processor (processorToRun)
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }

    int blocksProcessed() const { return blocks; }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (1);
        auto* shape = processor.apvts.getParameter ("parShape");

        while (running)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

            processor.processBlock (buffer, midi);

            // Automation now and then, as a host applies it inside its processing call.
            if (++blocks % 50 == 0)
                shape->setValueNotifyingHost ((float) (blocks % 400) / 400.0f);
        }
    }

    AmplioraProAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace

// The screen is shared: ctest runs this test alone (see tests/CMakeLists.txt), so no other test's
// window can lie over this one when the screen is captured.
TEST_F (EditorFixture, RendersInAWindow)
{
    const auto editor = openEditor();
    editortest::openInWindow (*editor);

    // The window's size is stored once it is shown; then the render thread draws frames. A slow
    // machine may take seconds for the first ones, so this waits for frames, not for a time.
    ASSERT_TRUE (editortest::pumpUntil ([&] { return processor->uiHeight.load() == 624; }, 10000))
        << "the shown window did not store its size";
    ASSERT_TRUE (editortest::pumpUntil ([&] { return editor->mainPanel->frameCount.load() > 3; }, 60000))
        << "no OpenGL context rendered frames into the window";

    const auto folder = testOutputFolder();
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_TRUE (writePng (snapshot, folder.getChildFile ("editor-components.png")));
    EXPECT_GT (distinctColours (snapshot, snapshot.getBounds()), 50) << "the components draw a blank window";

    // A frame drawn is on the screen only once the X server has taken it: capture until the
    // window shows, within a generous limit.
    const auto screenFile = folder.getChildFile ("editor-window.png");
    const auto deadline = juce::Time::getMillisecondCounter() + 30000u;
    juce::Image screen;
    int coloursOnScreen = 0;

    do
    {
        editortest::pumpMessages (100);
        screen = captureScreen (screenFile);
        if (! screen.isValid())
        {
            std::cout << "[ NOTE     ] ImageMagick's import could not capture the screen; only the component "
                         "snapshot was checked\n";
            return;
        }

        const auto windowArea = editor->getScreenBounds().getIntersection (screen.getBounds());
        ASSERT_FALSE (windowArea.isEmpty());
        coloursOnScreen = distinctColours (screen, windowArea);
    } while (coloursOnScreen <= 50 && juce::Time::getMillisecondCounter() < deadline);

    std::cout << "[ NOTE     ] screenshot: " << screenFile.getFullPathName() << "\n";
    EXPECT_GT (coloursOnScreen, 50) << "the window on the screen is blank after "
                                    << editor->mainPanel->frameCount.load() << " frames";
}

TEST_F (EditorFixture, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    processor->uiHeight = 800;
    AudioThread audio (*processor);

    for (int opening = 0; opening < 50; ++opening)
    {
        SCOPED_TRACE (opening);
        auto editor = openEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (processor->getActiveEditor(), editor.get());
        EXPECT_EQ (editor->getHeight(), 800);
        EXPECT_EQ (editor->getWidth(), 656);

        // Every fifth opening goes on screen, with its OpenGL context and render thread.
        if (opening % 5 == 0)
            editortest::openInWindow (*editor);

        editortest::pumpMessages (opening % 5 == 0 ? 150 : 30);
        editor.reset();

        EXPECT_EQ (processor->getActiveEditor(), nullptr);
        EXPECT_EQ (processor->uiHeight.load(), 800);
    }

    editortest::pumpMessages (50);
    EXPECT_GT (audio.blocksProcessed(), 0);
}

// JUCE's render thread sets the OpenGL context up in its first frame, then waits for the message
// thread before it draws. A host may close the window before its message loop answers; the
// context must not stay current on the render thread then, or the window's buffers stay bound
// to it and are never freed.
TEST_F (EditorFixture, OpensAndClosesBeforeTheFirstFrameIsDrawn)
{
    double surfaceBytes = 0.0;

    const auto closeOnceTheContextIsSetUp = [&]
    {
        auto editor = openEditor();
        editortest::openInWindow (*editor);
        surfaceBytes = 4.0 * editor->getWidth() * editor->getHeight();

        // No message is dispatched meanwhile, so the first frame cannot go on to draw.
        const auto setUp =
            waitWithoutMessages ([&] { return editor->mainPanel->glContextCreated.load(); }, 20000);
        editor.reset();
        editortest::pumpMessages (20);
        return setUp;
    };

    ASSERT_TRUE (closeOnceTheContextIsSetUp()) << "no OpenGL context was set up for the window";
    const auto before = (double) testsupport::heapInUse();

    constexpr int closings = 6;
    for (int closing = 0; closing < closings; ++closing)
        ASSERT_TRUE (closeOnceTheContextIsSetUp()) << closing;

    const auto growthPerClosing = ((double) testsupport::heapInUse() - before) / closings;
    EXPECT_LT (growthPerClosing, surfaceBytes / 8) << "bytes kept per window, which holds " << surfaceBytes;
}
