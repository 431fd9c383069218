#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ampliora::host
{
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct ParameterSetting
{
    juce::String key;
    float normalisedValue = 0.0f;
};

struct CommandLine
{
    juce::String command;
    juce::StringArray arguments; // positional, after the command
    std::optional<double> sampleRate;
    int blockSize = 512;
    bool bypass = false;
    bool listAllParameters = false;
    std::optional<juce::File> stateFile;
    double holdSeconds = 0.0;
    std::vector<ParameterSetting> settings;
};

// Parses argv (without the program name); throws UsageError with a message for the user.
CommandLine parseCommandLine (const juce::StringArray& args);

const char* usageText();

} // namespace ampliora::host
