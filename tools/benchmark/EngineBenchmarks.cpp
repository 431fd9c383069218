#include "engine/AmplioraProAudioProcessor.h"
#include "engine/ParameterTable.h"
#include "tools/benchmark/Benchmarks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

// The engine and the whole plug-in at work:
//  - one whole frame (both channels, every step; active settings) against four FFTW real
//    transforms of its N,
//  - processBlock per hop, neutral and active, against four FFTW r2c transforms of N (CPU time),
//    and as a multiple of real time,
//  - processBlock at block sizes 64 to 8192 (48 kHz, active), per sample against the fastest.
namespace
{
constexpr long sampleRates[] = {44100, 48000, 96000};
constexpr int hostBlockSize = 512; // of the per-hop figures and the frame benchmark
constexpr long blockSizes[] = {64, 128, 256, 512, 1024, 2048, 4096, 8192};
constexpr long blockSizeRate = 48000;

// A multiple of every block size and every hop (512, 1024, 2048): whole hops per iteration.
constexpr int samplesPerIteration = 8192;

const char* const frameName = "EngineFrame";
const char* const pluginName = "PluginBlocks";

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

std::unique_ptr<AmplioraProAudioProcessor> makePlugin (double sampleRate, int blockSize, long settings)
{
    auto processor = std::make_unique<AmplioraProAudioProcessor>();
    if (settings == active)
    {
        processor->setParameterValue (ParameterIds::stereoWidth, 0.75f);
        processor->setParameterValue (ParameterIds::punch, 0.8f);
        processor->setParameterValue (ParameterIds::sizzle, 0.5f);
        processor->setParameterValue (ParameterIds::eqY (0), 0.3f);
        processor->setParameterValue (ParameterIds::eqY (1), 0.6f);
    }
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

// Times only the sample that completes a hop, i.e. the one that runs the frame; the other
// samples of the hop run untimed.
void engineFrame (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const auto processor = makePlugin (sampleRate, hostBlockSize, active);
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

    // Fill the rings so the frames see signal everywhere.
    for (int i = 0; i < 2 * engine.N; ++i)
        next();
    while (engine.hopCounter != 0)
        next();

    for (auto _ : state)
    {
        for (int i = 0; i < engine.hop - 1; ++i)
            next();

        const auto start = std::chrono::steady_clock::now();
        next();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
        benchmark::DoNotOptimize (outLeft);
    }

    state.SetLabel ("N = " + std::to_string (engine.N));
}

// One iteration is samplesPerIteration samples in host blocks, each block with fresh input copied
// in first, as from a host (the copies are part of the time).
void pluginBlocks (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const int blockSize = (int) state.range (1);
    const auto processor = makePlugin (sampleRate, blockSize, state.range (2));
    const auto noise = makeNoise ((int) sampleRate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        for (int done = 0; done < samplesPerIteration; done += blockSize)
        {
            if (position + blockSize > noise.getNumSamples())
                position = 0;
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, noise, channel, position, blockSize);
            position += blockSize;

            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }
}

long frameSizeFor (long sampleRate)
{
    return sampleRate >= 96000 ? 8192 : (sampleRate >= 48000 ? 4096 : 2048);
}

std::string pluginArguments (long rate, long block, long settings)
{
    return std::to_string (rate) + "/" + std::to_string (block) + "/" + std::to_string (settings);
}
} // namespace

void registerEngineBenchmarks()
{
    auto* const frame = benchmark::RegisterBenchmark (frameName, engineFrame);
    for (const long rate : sampleRates)
        frame->Arg (rate);
    applyCommonSettings (frame->UseManualTime());

    auto* const plugin = benchmark::RegisterBenchmark (pluginName, pluginBlocks);
    for (const long rate : sampleRates)
        for (const long settings : {neutral, active})
            plugin->Args ({rate, hostBlockSize, settings});
    for (const long block : blockSizes)
        if (block != hostBlockSize)
            plugin->Args ({blockSizeRate, block, active});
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
        hostBlockSize);
    std::printf (
        "r2c transforms of N. Thread CPU time, median of the repetitions. Active: width 1.5, punch,\n");
    std::printf ("sizzle and equaliser on.\n\n");
    std::printf ("%6s  %6s  %8s  %12s  %13s  %10s  %12s\n", "rate", "N", "settings", "per hop (us)",
                 "4 x r2c (us)", "hop/4 r2c", "x real time");

    for (const long rate : sampleRates)
    {
        const long n = frameSizeFor (rate);
        const long hop = n / 4;
        const auto r2c = table.find (fftwRealForwardName, n);
        for (const long settings : {neutral, active})
        {
            const auto blocks = table.find (pluginName, pluginArguments (rate, hostBlockSize, settings));
            const double perHop = blocks ? blocks->cpuMedian * (double) hop / samplesPerIteration : 0.0;
            const double fourR2c = r2c ? 4.0 * r2c->cpuMedian : 0.0;
            const double realTime = 1.0e6 * samplesPerIteration / (double) rate;
            std::printf ("%6ld  %6ld  %8s  %12.3f  %13.3f  %10.2f  %12.1f\n", rate, n, nameOf (settings),
                         perHop, fourR2c, fourR2c > 0.0 ? perHop / fourR2c : 0.0,
                         blocks ? realTime / blocks->cpuMedian : 0.0);
        }
    }

    std::printf (
        "\nBlock sizes at %ld Hz (active settings): time per sample against the fastest block size.\n\n",
        blockSizeRate);
    std::printf ("%6s  %12s  %12s  %14s\n", "block", "per hop (us)", "x real time", "/ fastest");

    double fastest = 0.0;
    for (const long block : blockSizes)
        if (const auto blocks = table.find (pluginName, pluginArguments (blockSizeRate, block, active)))
            fastest = fastest > 0.0 ? std::min (fastest, blocks->cpuMedian) : blocks->cpuMedian;

    const long hop = frameSizeFor (blockSizeRate) / 4;
    for (const long block : blockSizes)
    {
        const auto blocks = table.find (pluginName, pluginArguments (blockSizeRate, block, active));
        const double time = blocks ? blocks->cpuMedian : 0.0;
        std::printf ("%6ld  %12.3f  %12.1f  %14.2f\n", block, time * (double) hop / samplesPerIteration,
                     time > 0.0 ? 1.0e6 * samplesPerIteration / (double) blockSizeRate / time : 0.0,
                     fastest > 0.0 ? time / fastest : 0.0);
    }
}
