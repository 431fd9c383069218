#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ampliora::host
{
// Every failure of the host (a module that does not load, a refused layout, misuse) is thrown
// as this error; its message is meant for the user.
struct HostError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct PluginIdentity
{
    juce::String name;
    juce::String descriptiveName;
    juce::String manufacturer;
    juce::String version;
    juce::String category;
    juce::String format;
    int uniqueId = 0;
    int numInputChannels = 0;
    int numOutputChannels = 0;
    bool acceptsMidi = false;
};

struct ParameterInfo
{
    int index = 0;
    juce::String id; // as the host sees it: the VST3 parameter ID, or the VST2 index
    juce::String name;
    std::optional<float> defaultValue; // VST2 has no defaults
    float value = 0.0f;
    bool automatable = false;
};

struct BusInfo
{
    bool isInput = false;
    juce::String name;
    juce::AudioChannelSet layout;
    bool enabled = false;
};

// One loaded plug-in instance, driven synchronously from the message thread.
// Order of use: load, optionally setMainInputChannels, prepare, then set parameters, render and
// move state in any order. Layout queries belong before prepare (a VST3 answers them truthfully
// only while inactive).
class PluginHost
{
public:
    // Loads the module (".vst3" bundle or file: VST3; ".so" or ".dll": VST2). The instance is not
    // prepared.
    static std::unique_ptr<PluginHost> load (const juce::File& moduleOrBundle);

    ~PluginHost();

    PluginIdentity identity() const;
    std::vector<BusInfo> buses() const;
    std::vector<ParameterInfo> parameters() const;

    // Whether the module accepts the layout, asked through the module's own format interface.
    bool supportsLayout (const juce::AudioProcessor::BusesLayout& layout);

    // Main input mono (1) or stereo (2), output stereo. Throws when refused.
    void setMainInputChannels (int numChannels);
    int mainInputChannels() const;
    int mainOutputChannels() const;

    void prepare (double sampleRate, int maximumBlockSize);
    bool isPrepared() const noexcept { return prepared; }
    double sampleRate() const noexcept { return preparedRate; }
    // The latency the module reports now (for a VST3 asked directly, see Vst3LatencyQuery.h).
    int latencySamples() const;

    // key: the plug-in's parameter ID ("parGain"), the host's parameter ID, or the name.
    juce::AudioProcessorParameter* findParameter (const juce::String& key) const;
    // Sets a normalised value (0..1); throws for an unknown key.
    void setParameter (const juce::String& key, float normalisedValue);

    // Renders input (mainInputChannels() channels) in blocks of blockSize samples through
    // processBlock, or processBlockBypassed when bypassed. Returns mainOutputChannels() channels.
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, int blockSize,
                                     bool bypassed = false);

    juce::MemoryBlock getState();
    void setState (const juce::MemoryBlock& state);

    juce::AudioPluginInstance& instance() noexcept { return *plugin; }

private:
    PluginHost (std::unique_ptr<juce::AudioPluginInstance>, juce::PluginDescription);

    void processBlock (juce::AudioBuffer<float>& block, bool bypassed);
    void flushParameterChanges();

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::PluginDescription description;
    juce::MidiBuffer midi;
    bool prepared = false;
    bool parametersPending = false;
    double preparedRate = 0.0;
    int preparedBlockSize = 0;
};

bool isVst2 (const juce::AudioPluginInstance&);

} // namespace ampliora::host
