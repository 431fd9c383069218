#pragma once

// Shared pieces of the host tests: the two built modules, the parameter table as a host must see
// it, test signals and comparisons.

#include "PluginHost.h"

#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace ampliora::hosttest
{
struct ModuleFormat
{
    std::string label; // test name suffix
    std::string modulePath;
    juce::String formatName; // as JUCE's hosting reports it
    juce::String version;
    juce::String category;
    juce::String inputBusName;
    juce::String outputBusName;
    int totalParameters; // ours plus what the format's wrapper adds
};

const std::vector<ModuleFormat>& moduleFormats();

std::string formatLabel (const testing::TestParamInfo<ModuleFormat>& info);

// Test names in listings show the format, not the bytes of the record.
void PrintTo (const ModuleFormat& format, std::ostream* out);

struct ExpectedParameter
{
    juce::String id;
    juce::String name;
    float normalisedDefault;
};

// The plug-in's 43 parameters in index order.
const std::vector<ExpectedParameter>& expectedParameters();

struct HostSetting
{
    const char* id;
    float normalisedValue;
};

// Non-default values for every kind of parameter: the effect switch, toggles, the integer
// algorithm, the editor-only values, the shaping stages and equaliser points beyond the default two.
const std::vector<HostSetting>& everyKindOfParameterChanged();

// Loads the module, sets the main input to inputChannels and prepares it.
std::unique_ptr<host::PluginHost> loadPrepared (const ModuleFormat& format, double sampleRate,
                                                int maximumBlockSize, int inputChannels = 2);

// Uniform noise in -amplitude..amplitude, the same for the same seed.
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed);

// Noise with loud short bursts every burstSpacing samples, so transients reach the processing.
juce::AudioBuffer<float> makeBurstyNoise (int numChannels, int numSamples, int burstSpacing,
                                          juce::int64 seed);

// The largest |output[ch][n] - input[ch'][n - delay]| over every sample, where the input before its
// start counts as 0 and a mono input (ch' = 0) feeds every output channel.
float maxDeviationFromDelayedInput (const juce::AudioBuffer<float>& input,
                                    const juce::AudioBuffer<float>& output, int delay);

// The delay in 0..maxDelay at which the output's last 1024 samples match the input best (least
// squares; a mono input feeds every output channel), found by trying every one.
int measuredDelay (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                   int maxDelay);

// Number of samples that differ in bits (or in size).
int countDifferingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

bool isNonNormal (float sample); // NaN, infinite or subnormal

// Number of NaN, infinite or subnormal samples.
int countNonNormalSamples (const juce::AudioBuffer<float>& buffer);

float rms (const juce::AudioBuffer<float>& buffer, int channel);

// The host's message loop, which also runs the events of a module's open window.
void pumpMessages (int milliseconds);

// Pumps messages until the condition holds or the time is up; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

} // namespace ampliora::hosttest
