#include "engine/AmplioraProAudioProcessor.h"
#include "engine/ParameterTable.h"
#include "support/EqualiserLoads.h"
#include "support/ProcessorHarness.h"
#include "tools/benchmark/Benchmarks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

// Single blocks at 96 kHz in blocks of 64 samples (667 us each) while the equaliser is rebuilt
// elsewhere: with one point level automated before every block while the message thread
// restores states back to back, and with blocks taking turns on four host threads, 32 point
// automations before each. Blocks start at real-time pace, as from an audio device; each is
// timed with the automation before it, as the host's audio callback would see it.
namespace
{
using namespace harness;

constexpr double rate = 96000.0;
constexpr int blockSize = 64;
constexpr int blocksPerScenario = 6000; // 4 s of audio
const auto blockPeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
    std::chrono::duration<double> (blockSize / rate));

using Clock = std::chrono::steady_clock;

struct BlockTimes
{
    std::vector<double> microseconds;

    double quantile (double share) const
    {
        if (microseconds.empty())
            return 0.0;
        auto sorted = microseconds;
        const auto index = (size_t) ((double) (sorted.size() - 1) * share + 0.5);
        std::nth_element (sorted.begin(), sorted.begin() + (long) index, sorted.end());
        return sorted[index];
    }
};

std::unique_ptr<AmplioraProAudioProcessor> makeProcessor()
{
    auto processor = std::make_unique<AmplioraProAudioProcessor>();
    processor->setPlayConfigDetails (2, 2, rate, blockSize);
    processor->prepareToPlay (rate, blockSize);
    return processor;
}

template <typename BeforeBlock>
double timeBlock (AmplioraProAudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                  BeforeBlock&& beforeBlock)
{
    juce::MidiBuffer midi;
    buffer.clear();
    const auto start = Clock::now();
    beforeBlock();
    processor.processBlock (buffer, midi);
    return std::chrono::duration<double, std::micro> (Clock::now() - start).count();
}

// "eqY2" automated before every block on the audio thread; with loads, this (the message)
// thread restores states back to back meanwhile.
BlockTimes pointAutomation (bool withLoads, int& loads)
{
    const auto processor = makeProcessor();
    const auto states = twoEqualiserStates();
    auto& level = *processor->apvts.getParameter (ParameterIds::eqY (2));
    BlockTimes times;
    std::atomic<bool> running { true };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            const auto start = Clock::now();
            for (int block = 0; block < blocksPerScenario; ++block)
            {
                std::this_thread::sleep_until (start + block * blockPeriod);
                const float value = 0.2f + 0.6f * (float) (block % 100) / 100.0f;
                times.microseconds.push_back (timeBlock (*processor, buffer, [&] { automate (level, value); }));
            }
            running = false;
        });

    loads = 0;
    while (withLoads && running.load())
    {
        const auto& state = states[(size_t) loads++ % 2];
        processor->setStateInformation (state.getData(), (int) state.getSize());
    }
    audio.join();
    return times;
}

// Blocks taking turns on four threads (or all on one), every point's x and y automated before
// each block on that block's thread.
BlockTimes movingThreads (int threads)
{
    const auto processor = makeProcessor();
    const auto points = pointParameters (*processor);
    std::vector<juce::AudioBuffer<float>> buffers ((size_t) threads, juce::AudioBuffer<float> (2, blockSize));
    std::vector<double> microseconds ((size_t) blocksPerScenario);
    const auto start = Clock::now();
    const auto runBlock = [&] (int self, int block)
    {
        std::this_thread::sleep_until (start + block * blockPeriod);
        const auto automateAll = [&] { automatePoints (points, block); };
        microseconds[(size_t) block] = timeBlock (*processor, buffers[(size_t) self], automateAll);
    };
    runBlocksInTurn (threads, blocksPerScenario, runBlock);
    return { microseconds };
}

void printRow (const char* load, const BlockTimes& times)
{
    constexpr double budget = 1.0e6 * blockSize / rate;
    const double high = times.quantile (0.999);
    std::printf ("%-44s  %10.1f  %10.1f  %10.1f  %10.1f%%\n", load, times.quantile (0.5), high,
                 times.quantile (1.0), 100.0 * high / budget);
}
} // namespace

void printEqualiserLoadFigures()
{
    std::printf ("\nSingle blocks at 96 kHz, 64 samples (%.0f us), while the equaliser is rebuilt\n",
                 1.0e6 * blockSize / rate);
    std::printf ("elsewhere: ");
    std::printf ("%d blocks each at real-time pace, timed with the automation before them (us);\n",
                 blocksPerScenario);
    std::printf ("the 99.9th percentile also as a share of the block's duration. The worst includes the\n");
    std::printf ("machine's scheduling noise.\n\n");
    std::printf ("%-44s  %10s  %10s  %10s  %11s\n", "load", "median", "99.9%", "worst", "99.9%/block");

    int loads = 0;
    printRow ("eqY2 automated, no other thread", pointAutomation (false, loads));
    const auto withLoads = pointAutomation (true, loads);
    char label[64];
    std::snprintf (label, sizeof label, "eqY2 automated, %d state loads meanwhile", loads);
    printRow (label, withLoads);
    printRow ("32 automations per block, one thread", movingThreads (1));
    printRow ("32 automations per block, four threads", movingThreads (4));
}
