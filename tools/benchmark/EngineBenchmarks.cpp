#include "engine/AmplioraProAudioProcessor.h"
#include "engine/ParameterTable.h"
#include "tools/benchmark/Benchmarks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

// The engine and the whole plug-in at work ("active": width 1.5, punch, sizzle and equaliser on):
//  - one whole frame (both channels, every step; active) against four FFTW real transforms of N,
//  - processBlock per hop, neutral and active, against four FFTW r2c transforms of N (CPU time),
//    and as a multiple of real time,
//  - processBlock at block sizes 64 to 8192 (48 kHz, active), per sample against the fastest,
//  - the worst single blocks of 512 samples, also with host automation moving all 16 equaliser
//    points before every block.
namespace
{
constexpr long sampleRates[] = {44100, 48000, 96000};
constexpr int blockSize = 512; // of the per-hop figures, the frame and the single blocks
constexpr long blockSizes[] = {64, 128, 256, 512, 1024, 2048, 4096, 8192};
constexpr long blockSizeRate = 48000;

// A multiple of every block size and every hop (512, 1024, 2048): whole hops per iteration.
constexpr int samplesPerIteration = 8192;

const char* const frameName = "EngineFrame";
const char* const pluginName = "PluginBlocks";
const char* const blockName = "ProcessBlock512";
const char* const automatedBlockName = "ProcessBlock512EqAutomation";

// Every single block's time per benchmark and rate, over all repetitions (microseconds).
std::map<std::pair<std::string, long>, std::vector<double>> blockTimes;

// Noise of a second at -6 dB, different in the two channels.
juce::AudioBuffer<float> makeNoise (int numSamples)
{
    juce::AudioBuffer<float> noise (2, numSamples);
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (channel, i, distribution (generator));
    return noise;
}

// Settings of the whole-plug-in figures: the defaults, and every frame step at work.
enum Settings : long
{
    neutral,
    active // width 1.5, punch and sizzle on, a tilted equaliser
};

const char* nameOf (long settings) { return settings == neutral ? "neutral" : "active"; }

std::unique_ptr<AmplioraProAudioProcessor> makeProcessor (double sampleRate, long settings = active,
                                                          int hostBlockSize = blockSize)
{
    auto processor = std::make_unique<AmplioraProAudioProcessor>();
    if (settings == active)
    {
        processor->setParameterValue (ParameterIds::stereoWidth, 0.75f); // engine width 1.5
        processor->setParameterValue (ParameterIds::punch, 0.8f);
        processor->setParameterValue (ParameterIds::sizzle, 0.5f);
        processor->setParameterValue (ParameterIds::eqY (0), 0.3f);
        processor->setParameterValue (ParameterIds::eqY (1), 0.6f);
    }
    processor->setPlayConfigDetails (2, 2, sampleRate, hostBlockSize);
    processor->prepareToPlay (sampleRate, hostBlockSize);
    return processor;
}

// Times only the sample that completes a hop, i.e. the one that runs the frame; the other
// samples of the hop run untimed.
void engineFrame (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const auto processor = makeProcessor (sampleRate);
    auto& engine = *processor->engine;
    const auto noise = makeNoise ((int) sampleRate);
    const float* const left = noise.getReadPointer (0);
    const float* const right = noise.getReadPointer (1);
    int position = 0;
    float outLeft = 0.0f, outRight = 0.0f;

    const auto next = [&]
    {
        engine.processSample (left[position], right[position], &outLeft, &outRight);
        position = (position + 1) % noise.getNumSamples();
    };

    // Fill the rings so the frames see signal everywhere. Preparation started the frame clock,
    // and 2N samples are whole hops: the next frame comes with the hop-th sample from here.
    const int frameSize = engine.getFrameSize();
    const int hop = frameSize / 4;
    for (int i = 0; i < 2 * frameSize; ++i)
        next();

    for (auto _ : state)
    {
        for (int i = 0; i < hop - 1; ++i)
            next();

        const auto start = std::chrono::steady_clock::now();
        next();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
        benchmark::DoNotOptimize (outLeft);
    }

    state.SetLabel ("N = " + std::to_string (frameSize));
}

// The x of every one of the 16 equaliser points, set as JUCE's VST3 wrapper applies host
// automation: on the audio thread, just before the block.
class EqualiserAutomation
{
public:
    explicit EqualiserAutomation (AmplioraProAudioProcessor& processor)
    {
        processor.setParameterValue (ParameterIds::numEq, 16.0f);
        for (int i = 0; i < 16; ++i)
        {
            processor.setParameterValue (ParameterIds::eqY (i), 0.5f + 0.4f * std::sin ((float) i));
            points.push_back (processor.apvts.getParameter (ParameterIds::eqX (i)));
        }
    }

    void moveAll (int block)
    {
        const float offset = 0.4f * std::sin (0.1f * (float) block);
        for (size_t i = 0; i < points.size(); ++i)
        {
            const float x = ((float) i + 0.5f + offset) / (float) points.size();
            points[i]->setValue (x);
            points[i]->sendValueChangedMessageToListeners (x);
        }
    }

private:
    std::vector<juce::RangedAudioParameter*> points;
};

// Times the processing of each block (and the automation before it), not the copy of fresh input.
void processBlocks (benchmark::State& state, const char* name, bool automateEqualiser)
{
    const long rate = (long) state.range (0);
    const auto processor = makeProcessor ((double) rate);
    const auto noise = makeNoise ((int) rate);
    std::optional<EqualiserAutomation> automation;
    if (automateEqualiser)
        automation.emplace (*processor);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    int block = 0;
    auto& times = blockTimes[{name, rate}];

    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, noise, channel, position, blockSize);
        position = (position + blockSize) % (noise.getNumSamples() - blockSize);

        const auto start = std::chrono::steady_clock::now();
        if (automation)
            automation->moveAll (block++);
        processor->processBlock (buffer, midi);
        const auto end = std::chrono::steady_clock::now();

        const double seconds = std::chrono::duration<double> (end - start).count();
        state.SetIterationTime (seconds);
        times.push_back (1.0e6 * seconds);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}

void processBlock512 (benchmark::State& state) { processBlocks (state, blockName, false); }
void processBlock512EqAutomation (benchmark::State& state)
{
    processBlocks (state, automatedBlockName, true);
}

// One iteration is samplesPerIteration samples in host blocks, each block with fresh input copied
// in first, as from a host (the copies are part of the time).
void pluginBlocks (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const int hostBlockSize = (int) state.range (1);
    const auto processor = makeProcessor (sampleRate, state.range (2), hostBlockSize);
    const auto noise = makeNoise ((int) sampleRate);
    juce::AudioBuffer<float> buffer (2, hostBlockSize);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        for (int done = 0; done < samplesPerIteration; done += hostBlockSize)
        {
            if (position + hostBlockSize > noise.getNumSamples())
                position = 0;
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, noise, channel, position, hostBlockSize);
            position += hostBlockSize;

            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }
}

std::string pluginArguments (long rate, long block, long settings)
{
    return std::to_string (rate) + "/" + std::to_string (block) + "/" + std::to_string (settings);
}

// The block time below which the given share of all blocks lies (1 gives the worst).
double blockTimeQuantile (const char* name, long rate, double share)
{
    const auto found = blockTimes.find ({name, rate});
    if (found == blockTimes.end() || found->second.empty())
        return 0.0;
    auto times = found->second;
    const auto index = (size_t) std::llround (share * (double) (times.size() - 1));
    std::nth_element (times.begin(), times.begin() + (long) index, times.end());
    return times[index];
}

long frameSizeFor (long sampleRate)
{
    return sampleRate >= 96000 ? 8192 : (sampleRate >= 48000 ? 4096 : 2048);
}
} // namespace

void registerEngineBenchmarks()
{
    auto* const frame = benchmark::RegisterBenchmark (frameName, engineFrame);
    auto* const block = benchmark::RegisterBenchmark (blockName, processBlock512);
    auto* const automated = benchmark::RegisterBenchmark (automatedBlockName, processBlock512EqAutomation);
    for (const long rate : sampleRates)
    {
        frame->Arg (rate);
        block->Arg (rate);
        automated->Arg (rate);
    }
    applyCommonSettings (frame->UseManualTime());
    applyCommonSettings (block->UseManualTime());
    applyCommonSettings (automated->UseManualTime());

    auto* const plugin = benchmark::RegisterBenchmark (pluginName, pluginBlocks);
    for (const long rate : sampleRates)
        for (const long settings : {neutral, active})
            plugin->Args ({rate, blockSize, settings});
    for (const long size : blockSizes)
        if (size != blockSize)
            plugin->Args ({blockSizeRate, size, active});
    applyCommonSettings (plugin);
}

void printEngineFigures (const TimeTable& table)
{
    std::printf ("\nOne engine frame (both channels, all steps; active settings, see below)\n");
    std::printf (
        "against four FFTW real transforms of the same N (twice r2c + c2r). Median of the repetitions.\n\n");
    std::printf ("%6s  %6s  %12s  %14s  %12s\n", "rate", "N", "frame (us)", "4 x FFTW (us)", "frame/4 FFTW");

    for (const long rate : sampleRates)
    {
        const long n = frameSizeFor (rate);
        const auto frame = table.find (frameName, rate);
        auto fourTransforms = table.find ("FftwRealForwardInverse", n);
        if (fourTransforms)
        {
            fourTransforms->median *= 2.0;
            fourTransforms->best *= 2.0;
        }

        std::printf ("%6ld  %6ld  %12.3f  %14.3f  %12s\n", rate, n, frame ? frame->median : 0.0,
                     fourTransforms ? fourTransforms->median : 0.0,
                     formatRatio (frame, fourTransforms, false).c_str());
    }

    std::printf (
        "\nThe whole plug-in: processBlock (blocks of %d) per hop of N/4 samples, against four FFTW\n",
        blockSize);
    std::printf (
        "r2c transforms of N. Thread CPU time, median and best (least disturbed) of the repetitions,\n");
    std::printf ("each for both. Active: width 1.5, punch, sizzle and equaliser on.\n\n");
    std::printf ("%6s  %6s  %8s  %12s  %13s  %10s  %10s  %12s  %12s\n", "rate", "N", "settings",
                 "per hop (us)", "4 x r2c (us)", "hop/4 r2c", "(best)", "x real time", "(best)");

    for (const long rate : sampleRates)
    {
        const long n = frameSizeFor (rate);
        const long hop = n / 4;
        const auto r2c = table.find (fftwRealForwardName, n);
        for (const long settings : {neutral, active})
        {
            const auto blocks = table.find (pluginName, pluginArguments (rate, blockSize, settings));
            if (!blocks || !r2c)
                continue;
            const double toHop = (double) hop / samplesPerIteration;
            const double realTime = 1.0e6 * samplesPerIteration / (double) rate;
            std::printf ("%6ld  %6ld  %8s  %12.3f  %13.3f  %10.2f  %10.2f  %12.1f  %12.1f\n", rate, n,
                         nameOf (settings), blocks->cpuMedian * toHop, 4.0 * r2c->cpuMedian,
                         blocks->cpuMedian * toHop / (4.0 * r2c->cpuMedian),
                         blocks->cpuBest * toHop / (4.0 * r2c->cpuBest), realTime / blocks->cpuMedian,
                         realTime / blocks->cpuBest);
        }
    }

    std::printf (
        "\nBlock sizes at %ld Hz (active settings): time per sample against the fastest block size,\n",
        blockSizeRate);
    std::printf ("median and best of the repetitions.\n\n");
    std::printf ("%6s  %12s  %12s  %10s  %10s\n", "block", "per hop (us)", "x real time", "/ fastest",
                 "(best)");

    double fastest = 0.0;
    double fastestBest = 0.0;
    for (const long block : blockSizes)
    {
        if (const auto blocks = table.find (pluginName, pluginArguments (blockSizeRate, block, active)))
        {
            fastest = fastest > 0.0 ? std::min (fastest, blocks->cpuMedian) : blocks->cpuMedian;
            fastestBest = fastestBest > 0.0 ? std::min (fastestBest, blocks->cpuBest) : blocks->cpuBest;
        }
    }

    const long hop = frameSizeFor (blockSizeRate) / 4;
    for (const long block : blockSizes)
    {
        const auto blocks = table.find (pluginName, pluginArguments (blockSizeRate, block, active));
        if (!blocks)
            continue;
        std::printf ("%6ld  %12.3f  %12.1f  %10.2f  %10.2f\n", block,
                     blocks->cpuMedian * (double) hop / samplesPerIteration,
                     1.0e6 * samplesPerIteration / (double) blockSizeRate / blocks->cpuMedian,
                     blocks->cpuMedian / fastest, blocks->cpuBest / fastestBest);
    }

    std::printf (
        "\nSingle blocks (us), plain and with host automation moving the x of all 16 equaliser points\n");
    std::printf (
        "before every block (one rebuild per block): the 99.9th percentile and the worst of every\n");
    std::printf ("block timed (the worst includes the machine's scheduling noise), and the automated\n");
    std::printf ("99.9th percentile as a share of the block's duration\n\n");
    std::printf ("%6s  %12s  %12s  %16s  %16s  %14s\n", "rate", "plain 99.9%", "plain worst",
                 "automated 99.9%", "automated worst", "of real time");

    for (const long rate : sampleRates)
    {
        const double realTimeMicroseconds = 1.0e6 * blockSize / (double) rate;
        const double automatedHigh = blockTimeQuantile (automatedBlockName, rate, 0.999);
        std::printf ("%6ld  %12.1f  %12.1f  %16.1f  %16.1f  %13.1f%%\n", rate,
                     blockTimeQuantile (blockName, rate, 0.999), blockTimeQuantile (blockName, rate, 1.0),
                     automatedHigh, blockTimeQuantile (automatedBlockName, rate, 1.0),
                     100.0 * automatedHigh / realTimeMicroseconds);
    }
}
