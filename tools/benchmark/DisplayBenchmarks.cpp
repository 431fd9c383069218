#include "editor/AmplioraProAudioProcessorEditor.h"
#include "engine/ParameterTable.h"
#include "tools/benchmark/Benchmarks.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

// JUCE's Linux message loop step; the library is built without modal loops.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// The editor's OpenGL frame on the render thread: renderOpenGL (imaging display, spectrum and
// width display) for each imaging mode, against a frame that only clears the surface, at the
// editor's default and full sizes. Each frame ends with glFinish, so the software renderer's
// work is inside the time; the buffer swap and JUCE's compositing of the components are not.
namespace
{
constexpr int editorHeights[] = {624, 1248};
constexpr long clearOnly = -1;
const char* const modeNames[] = {"Fractal Orange", "Fractal Blue",  "Green Rings",
                                 "Ghost Shell",    "Rainbow Spike", "1980s"};

std::string frameName (int height) { return "DisplayFrame" + std::to_string (height); }

// An editor on screen that draws only when asked, over a processor whose display spectra hold
// real output and whose display values are up.
class DisplayBench
{
public:
    explicit DisplayBench (int height)
    {
        processor.uiHeight = height;
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        processor.setParameterValue (ParameterIds::stereoWidth, 0.75f);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (5);
        for (int block = 0; block < 100; ++block)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (channel, i, 0.6f * (2.0f * random.nextFloat() - 1.0f));
            processor.processBlock (buffer, midi);
        }

        editor.reset (dynamic_cast<AmplioraProAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);

        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (editor->mainPanel->frameCount.load() < 3 && juce::Time::getMillisecondCounter() < end)
            if (!juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        editor->openGLContext.setContinuousRepainting (false);
    }

    ~DisplayBench()
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    bool isReady() const { return editor != nullptr && editor->mainPanel->frameCount.load() >= 3; }

    // Runs the benchmark's loop on the render thread: one frame per iteration, timed from its
    // first GL call to the end of glFinish.
    void run (benchmark::State& state)
    {
        const long mode = state.range (0);
        std::atomic<bool> done{false};
        editor->openGLContext.executeOnGLThread (
            [&] (juce::OpenGLContext& context)
            {
                for (auto _ : state)
                {
                    processor.peakLeft = 0.7f;
                    processor.peakRight = 0.55f;
                    processor.punchMeter = 0.3f;
                    processor.sizzleMeter = 0.1f;
                    editor->mainPanel->imagingMode = (int) std::max (mode, 0L);
                    editor->glClearFrames = 0;

                    const auto start = std::chrono::steady_clock::now();
                    if (mode == clearOnly)
                        clear (context);
                    else
                        editor->renderOpenGL();
                    juce::gl::glFinish();
                    state.SetIterationTime (
                        std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
                }
                done = true;
            },
            false);

        // The message thread keeps dispatching: a frame that repaints components needs its lock.
        while (!done)
            if (!juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

private:
    void clear (juce::OpenGLContext& context) const
    {
        using namespace juce::gl;
        const auto scale = (float) context.getRenderingScale();
        glViewport (0, 0, juce::roundToInt ((float) editor->getWidth() * scale),
                    juce::roundToInt ((float) editor->getHeight() * scale));
        glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    AmplioraProAudioProcessor processor;
    std::unique_ptr<AmplioraProAudioProcessorEditor> editor;
};

std::map<int, std::unique_ptr<DisplayBench>>& benches()
{
    static std::map<int, std::unique_ptr<DisplayBench>> open;
    return open;
}

void displayFrame (benchmark::State& state, int height)
{
    auto& bench = benches()[height];
    if (bench == nullptr)
        bench = std::make_unique<DisplayBench> (height);
    if (!bench->isReady())
    {
        state.SkipWithError ("no OpenGL context");
        return;
    }

    bench->run (state);
}
} // namespace

void registerDisplayBenchmarks()
{
    for (const int height : editorHeights)
    {
        auto* const benchmark =
            benchmark::RegisterBenchmark (frameName (height).c_str(), displayFrame, height);
        benchmark->Arg (clearOnly);
        for (long mode = 0; mode < 6; ++mode)
            benchmark->Arg (mode);
        applyCommonSettings (benchmark->UseManualTime());
    }
}

void printDisplayFigures (const TimeTable& table)
{
    std::printf ("\nOpenGL frame of the editor on the render thread (imaging, spectrum and width displays,\n"
                 "finished with glFinish; no swap, no component compositing), against a clear-only frame.\n"
                 "Milliseconds, median of the repetitions.\n\n");
    std::printf ("%-16s  %10s  %8s  %12s  %8s\n", "imaging mode", "512x624", "/clear", "1024x1248", "/clear");

    const auto milliseconds = [] (const std::optional<TimeTable::Times>& t)
    { return t ? t->median / 1000.0 : 0.0; };

    for (long mode = clearOnly; mode < 6; ++mode)
    {
        const auto small = table.find (frameName (editorHeights[0]), mode);
        const auto large = table.find (frameName (editorHeights[1]), mode);
        std::printf (
            "%-16s  %10.3f  %8s  %12.3f  %8s\n", mode == clearOnly ? "(clear only)" : modeNames[mode],
            milliseconds (small),
            formatRatio (small, table.find (frameName (editorHeights[0]), clearOnly), false).c_str(),
            milliseconds (large),
            formatRatio (large, table.find (frameName (editorHeights[1]), clearOnly), false).c_str());
    }
}

void closeDisplayBenchmarks() { benches().clear(); }
