/*
 * Implements the shared host-test helpers: the two built modules and the plug-in's parameter
 * table, loading and preparing a module, seeded test signals, and comparisons of rendered buffers
 * against their input. The tables are function-local statics, built on first call and returned by
 * reference for the whole run. Equal seeds give bit-identical signals, which is what lets tests
 * demand zero differing samples. pumpMessages and pumpUntil run the message loop by hand, so an
 * open editor gets its events while a test waits.
 */
#include "HostTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

// JUCE's Linux message loop step (juce_linux_Messaging.cpp).
namespace juce
{
// Declared by hand with the signature of JUCE's definition so the call links to it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace ampliora::hosttest
{
namespace
{
// JUCE 7.0.5's VST3 wrapper adds a "Bypass" parameter and, for a plug-in that takes MIDI, 2080
// non-automatable MIDI-CC parameters (16 channels x 130 controllers).
constexpr int ownParameters = 43;
// The VST3 total is therefore 43 + 2081 = 2124, the count the identity tests require.
constexpr int vst3WrapperParameters = 1 + 16 * 130;

// The order is ten named entries, then x and y for each of 16 equaliser points, then numEQ: 10 +
// 32 + 1 = 43, which must equal ownParameters.
std::vector<ExpectedParameter> makeExpectedParameters()
{
    std::vector<ExpectedParameter> parameters{
        {"parActive", "Active", 1.0f},
        {"parInfo", "Information", 0.0f},
        {"parStereoWidth", "StereoWidth", 0.5f},
        {"parAlgo", "Algorithm", 0.0f},
        {"parPunch", "Punch", 0.5f},
        {"parSizzle", "Sizzle", 0.0f},
        {"parShape", "Shape", 0.0f},
        {"parGain", "Gain", 0.5f},
        {"parEQGain", "EQualiser Gain", 5.0f / 11.0f},
        {"parImaging", "Imaging", 0.0f},
    };

    // Only point 0 starts at x 0, and only points 0 and 1 start at y 0.5; every other point
    // defaults to 1 on both axes.
    for (int point = 0; point < 16; ++point)
    {
        const auto x = "eqX" + juce::String (point);
        const auto y = "eqY" + juce::String (point);
        parameters.push_back ({x, x, point == 0 ? 0.0f : 1.0f});
        parameters.push_back ({y, y, point < 2 ? 0.5f : 1.0f});
    }

    // 0.125 is 2/16, the two points that are active by default.
    parameters.push_back ({"numEQ", "numEQ", 0.125f});
    return parameters;
}
} // namespace

const std::vector<ModuleFormat>& moduleFormats()
{
    // JUCE's VST2 host spells the version number 0x30200 with a build digit and names a bus after
    // the label of its first pin (bus name and channel).
    static const std::vector<ModuleFormat> formats{
        {"VST3", AMPLIORA_VST3_PATH, "VST3", "3.2.0", "Fx|Analyzer|Spatial|Stereo", "Input", "Output",
         ownParameters + vst3WrapperParameters},
        {"VST2", AMPLIORA_VST2_PATH, "VST", "3.2.0.0", "Effect", "Input L", "Output L", ownParameters},
    };
    return formats;
}

std::string formatLabel (const testing::TestParamInfo<ModuleFormat>& info) { return info.param.label; }

void PrintTo (const ModuleFormat& format, std::ostream* out) { *out << format.label; }

const std::vector<ExpectedParameter>& expectedParameters()
{
    static const auto parameters = makeExpectedParameters();
    return parameters;
}

const std::vector<HostSetting>& everyKindOfParameterChanged()
{
    static const std::vector<HostSetting> settings{
        {"parActive", 0.0f},     {"parInfo", 1.0f},     {"parStereoWidth", 0.8f}, {"parAlgo", 2.0f / 3.0f},
        {"parPunch", 0.65f},     {"parSizzle", 0.3f},   {"parShape", 0.25f},      {"parGain", 0.42f},
        {"parEQGain", 0.9f},     {"parImaging", 0.25f}, {"eqX0", 0.1f},           {"eqY0", 0.6f},
        {"eqX2", 0.45f},         {"eqY2", 0.3f},        {"eqX3", 0.7f},           {"eqY3", 0.65f},
        {"numEQ", 4.0f / 16.0f},
    };
    return settings;
}

// The input channel count is set before prepare, so preparation sees the chosen layout.
std::unique_ptr<host::PluginHost> loadPrepared (const ModuleFormat& format, double sampleRate,
                                                int maximumBlockSize, int inputChannels)
{
    auto host = host::PluginHost::load (juce::File (format.modulePath));
    host->setMainInputChannels (inputChannels);
    host->prepare (sampleRate, maximumBlockSize);
    return host;
}

juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    // Each value is 2 * nextFloat() - 1, in -1 up to but not including 1, then scaled by
    // amplitude.
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

juce::AudioBuffer<float> makeBurstyNoise (int numChannels, int numSamples, int burstSpacing, juce::int64 seed)
{
    // Quiet noise at 0.05 that is raised 12 times, to at most 0.6, in the first 200 samples of
    // every burstSpacing period; with a spacing of 3000, samples 0..199 and 3000..3199 are loud.
    auto buffer = makeNoise (numChannels, numSamples, 0.05f, seed);
    constexpr int burstLength = 200;

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            if (i % burstSpacing < burstLength)
                buffer.setSample (channel, i, buffer.getSample (channel, i) * 12.0f);

    return buffer;
}

float maxDeviationFromDelayedInput (const juce::AudioBuffer<float>& input,
                                    const juce::AudioBuffer<float>& output, int delay)
{
    float deviation = 0.0f;

    for (int channel = 0; channel < output.getNumChannels(); ++channel)
    {
        // Clamped to the last input channel, so a mono input is compared with every output
        // channel.
        const auto source = std::min (channel, input.getNumChannels() - 1);

        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            // Output before the delay and past the delayed end of the input must be 0.
            const auto expected =
                i >= delay && i - delay < input.getNumSamples() ? input.getSample (source, i - delay) : 0.0f;
            deviation = std::max (deviation, std::abs (output.getSample (channel, i) - expected));
        }
    }

    return deviation;
}

int measuredDelay (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                   int maxDelay)
{
    constexpr int stretch = 1024;
    const auto end = output.getNumSamples();
    const auto start = end - stretch;
    // Each delay tried reads the input back to start - maxDelay, so start must be at least
    // maxDelay; an output shorter than 1024 samples gives a negative start and also throws.
    if (start < maxDelay || end > input.getNumSamples())
        throw std::invalid_argument ("measuredDelay needs the input under the whole stretch at every delay");

    int best = -1;
    double bestError = 0.0;
    for (int delay = 0; delay <= maxDelay; ++delay)
    {
        double error = 0.0;
        for (int channel = 0; channel < output.getNumChannels(); ++channel)
        {
            const auto* in = input.getReadPointer (std::min (channel, input.getNumChannels() - 1));
            const auto* out = output.getReadPointer (channel);
            for (int i = start; i < end; ++i)
                error += ((double) out[i] - in[i - delay]) * ((double) out[i] - in[i - delay]);
        }
        // The strict comparison keeps the smallest delay on a tie, and best < 0 accepts the first
        // delay tried.
        if (best < 0 || error < bestError)
        {
            best = delay;
            bestError = error;
        }
    }
    return best;
}

int countDifferingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Buffers of different shape count as wholly different, giving the larger
    // channels-times-samples total.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return std::max (a.getNumChannels() * a.getNumSamples(), b.getNumChannels() * b.getNumSamples());

    int differing = 0;

    // Compares bit patterns, so 0.0 and -0.0 differ, while two NaNs with equal bits match.
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (std::memcmp (a.getReadPointer (channel) + i, b.getReadPointer (channel) + i,
                             sizeof (float)) != 0)
                ++differing;

    return differing;
}

// Classified by bits, so the check does not depend on the compiler's floating-point mode.
bool isNonNormal (float sample)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &sample, sizeof (bits));
    // An all-ones exponent is infinity or NaN; a zero exponent with a nonzero mantissa is
    // subnormal, so both zeros count as normal.
    const auto exponent = (bits >> 23) & 0xffu;
    const auto mantissa = bits & 0x7fffffu;
    return exponent == 0xffu || (exponent == 0 && mantissa != 0);
}

int countNonNormalSamples (const juce::AudioBuffer<float>& buffer)
{
    int count = 0;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (isNonNormal (buffer.getSample (channel, i)))
                ++count;

    return count;
}

float rms (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getRMSLevel (channel, 0, buffer.getNumSamples());
}

void pumpMessages (int milliseconds)
{
    // When no message is waiting, the loop sleeps 1 ms rather than spinning until the deadline.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    // The condition is tested before the deadline, so one that already holds returns true even
    // with a zero timeout; the wait can overrun by one 5 ms slice.
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        pumpMessages (5);
    }
    return true;
}

} // namespace ampliora::hosttest
