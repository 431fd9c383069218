#include "engine/AmplioraProAudioProcessor.h"
#include "engine/ParameterTable.h"
#include "tools/benchmark/Benchmarks.h"

#include <chrono>
#include <cstdio>
#include <random>

// The engine at work, with algorithm 0 at width 1.5 and punch and sizzle away from neutral:
//  - one whole frame (both channels, every step) against four FFTW real transforms of its N,
//  - processBlock of 512 samples as a multiple of real time.
namespace
{
constexpr long sampleRates[] = {44100, 48000, 96000};
constexpr int blockSize = 512;

const char* const frameName = "EngineFrame";
const char* const blockName = "ProcessBlock512";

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

std::unique_ptr<AmplioraProAudioProcessor> makeProcessor (double sampleRate)
{
    auto processor = std::make_unique<AmplioraProAudioProcessor>();
    processor->setParameterValue (ParameterIds::algorithm, 0.0f);
    processor->setParameterValue (ParameterIds::stereoWidth, 0.75f); // engine width 1.5
    processor->setParameterValue (ParameterIds::punch, 0.8f);
    processor->setParameterValue (ParameterIds::sizzle, 0.5f);
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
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

void processBlock512 (benchmark::State& state)
{
    const double sampleRate = (double) state.range (0);
    const auto processor = makeProcessor (sampleRate);
    const auto noise = makeNoise ((int) sampleRate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    // Each block gets fresh input, as from a host; the copy costs far below a microsecond.
    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, noise, channel, position, blockSize);
        position = (position + blockSize) % (noise.getNumSamples() - blockSize);

        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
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
    for (const long rate : sampleRates)
    {
        frame->Arg (rate);
        block->Arg (rate);
    }
    applyCommonSettings (frame->UseManualTime());
    applyCommonSettings (block);
}

void printEngineFigures (const TimeTable& table)
{
    std::printf (
        "\nOne engine frame (both channels, all steps; algorithm 0, width 1.5, punch and sizzle on)\n");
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

    std::printf ("\nprocessBlock, stereo blocks of %d samples, as a multiple of real time (median)\n\n",
                 blockSize);
    std::printf ("%6s  %12s  %14s\n", "rate", "block (us)", "x real time");

    for (const long rate : sampleRates)
    {
        const auto block = table.find (blockName, rate);
        const double realTimeMicroseconds = 1.0e6 * blockSize / (double) rate;
        std::printf ("%6ld  %12.3f  %14.1f\n", rate, block ? block->median : 0.0,
                     block ? realTimeMicroseconds / block->median : 0.0);
    }
}
