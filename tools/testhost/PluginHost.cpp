/*
 * Wraps one plug-in instance and uses the prepared flag to enforce call order. Layout changes need
 * it off, render needs it on, and prepare, setMainInputChannels and the destructor pair each
 * prepareToPlay with releaseResources. render cuts the input into blocks, copies each into a
 * scratch buffer wide enough for both inputs and outputs, and routes it through processBlock,
 * which also clears parametersPending. setParameter sets that flag, and getState uses it to push
 * pending VST3 changes with an empty block before reading state. Format-specific layout and
 * latency answers come from the VST2 and VST3 query helpers.
 */
#include "PluginHost.h"

#include "ParameterLookup.h"
#include "Vst2LayoutQuery.h"
#include "Vst3LatencyQuery.h"

namespace ampliora::host
{
namespace
{
std::unique_ptr<juce::AudioPluginFormat> formatForModule (const juce::File& module)
{
    if (module.hasFileExtension ("vst3"))
        return std::make_unique<juce::VST3PluginFormat>();

    // hasFileExtension takes a semicolon-separated list, so either .so or .dll selects VST2.
    if (module.hasFileExtension ("so;dll"))
        return std::make_unique<juce::VSTPluginFormat>();

    throw HostError ("not a VST3 (.vst3) or VST2 (.so, .dll) module: " +
                     module.getFullPathName().toStdString());
}

// JUCE's Windows VST3 host loads the DLL inside a bundle, not the bundle folder.
juce::File loadableFile (const juce::File& module)
{
#if JUCE_WINDOWS
    // Only a bundle folder is redirected, to a DLL named like the bundle; a .vst3 path that is a
    // plain file is returned unchanged.
    if (module.isDirectory() && module.hasFileExtension ("vst3"))
        return module.getChildFile ("Contents/x86_64-win").getChildFile (module.getFileName());
#endif
    return module;
}

juce::AudioProcessor::BusesLayout stereoOutputLayout (int inputChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    // canonicalChannelSet gives mono for 1 and stereo for 2, the only counts setMainInputChannels
    // lets through.
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputChannels));
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    return layout;
}

// Load-time rate and block size; nothing is processed before prepare sets the real ones.
constexpr double loadSampleRate = 44100.0;
constexpr int loadBlockSize = 512;
} // namespace

bool isVst2 (const juce::AudioPluginInstance& instance)
{
    return instance.getPluginDescription().pluginFormatName == juce::VSTPluginFormat::getFormatName();
}

std::unique_ptr<PluginHost> PluginHost::load (const juce::File& moduleOrBundle)
{
    const auto module = loadableFile (moduleOrBundle);
    if (!module.exists())
        throw HostError ("module not found: " + module.getFullPathName().toStdString());

    // Throws before any scan when the extension is neither VST3 nor VST2.
    const auto format = formatForModule (module);

    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile (found, module.getFullPathName());
    if (found.isEmpty())
        throw HostError (format->getName().toStdString() + " finds no plug-in in " +
                         module.getFullPathName().toStdString());

    juce::String error;
    // Only the first description the module reports is instantiated; any further types in the same
    // module are ignored.
    auto instance =
        format->createInstanceFromDescription (*found.getFirst(), loadSampleRate, loadBlockSize, error);
    if (instance == nullptr)
        throw HostError ("cannot instantiate " + found.getFirst()->name.toStdString() + ": " +
                         error.toStdString());

    // Plain new rather than make_unique, because the constructor is private.
    return std::unique_ptr<PluginHost> (new PluginHost (std::move (instance), *found.getFirst()));
}

PluginHost::PluginHost (std::unique_ptr<juce::AudioPluginInstance> loaded,
                        juce::PluginDescription loadedDescription)
    : plugin (std::move (loaded))
    , description (std::move (loadedDescription))
{
}

PluginHost::~PluginHost()
{
    // releaseResources is only sent to balance a prepareToPlay that actually happened.
    if (prepared)
        plugin->releaseResources();
}

PluginIdentity PluginHost::identity() const
{
    PluginIdentity result;
    result.name = description.name;
    result.descriptiveName = description.descriptiveName;
    result.manufacturer = description.manufacturerName;
    result.version = description.version;
    result.category = description.category;
    result.format = description.pluginFormatName;
    result.uniqueId = description.uniqueId;
    result.numInputChannels = description.numInputChannels;
    result.numOutputChannels = description.numOutputChannels;
    // acceptsMidi comes from the live instance; every other field comes from the description
    // captured at load.
    result.acceptsMidi = plugin->acceptsMidi();
    return result;
}

std::vector<BusInfo> PluginHost::buses() const
{
    std::vector<BusInfo> result;

    // Inputs are listed before outputs, each side in bus index order.
    for (const auto isInput : {true, false})
    {
        for (int index = 0; index < plugin->getBusCount (isInput); ++index)
        {
            const auto* bus = plugin->getBus (isInput, index);
            result.push_back ({isInput, bus->getName(), bus->getCurrentLayout(), bus->isEnabled()});
        }
    }

    return result;
}

std::vector<ParameterInfo> PluginHost::parameters() const
{
    std::vector<ParameterInfo> result;
    // For VST2 the default stays empty instead of reporting getDefaultValue.
    const auto hasDefaults = !isVst2 (*plugin);

    for (const auto* parameter : plugin->getParameters())
    {
        result.push_back ({parameter->getParameterIndex(), hostParameterId (*parameter),
                           parameter->getName (1024),
                           hasDefaults ? std::optional<float> (parameter->getDefaultValue()) : std::nullopt,
                           parameter->getValue(), parameter->isAutomatable()});
    }

    return result;
}

bool PluginHost::supportsLayout (const juce::AudioProcessor::BusesLayout& layout)
{
    if (prepared)
        throw HostError ("layouts can only be queried before prepare");

    if (isVst2 (*plugin))
    {
        // An empty answer (no AEffect, or no VST2 arrangement for the layout) counts as a refusal;
        // JUCE's own check is not consulted.
        if (const auto answer = queryVst2Layout (*plugin, layout))
            return *answer;

        return false;
    }

    return plugin->checkBusesLayoutSupported (layout);
}

void PluginHost::setMainInputChannels (int numChannels)
{
    if (numChannels != 1 && numChannels != 2)
        throw HostError ("the main input takes 1 or 2 channels, not " + std::to_string (numChannels));

    // The instance is released so the layout is queried and applied while inactive, then prepared
    // again with the remembered settings. For example, prepared at 48000 Hz with 256 samples:
    // release, set layout, prepare (48000, 256).
    const auto wasPrepared = prepared;
    if (wasPrepared)
    {
        plugin->releaseResources();
        prepared = false;
    }

    const auto layout = stereoOutputLayout (numChannels);
    // A refusal throws before the re-prepare below, so prepared stays false.
    if (!supportsLayout (layout) || !plugin->setBusesLayout (layout))
        throw HostError ("the plug-in refuses " + std::to_string (numChannels) +
                         " input channel(s) with stereo output");

    if (wasPrepared)
        prepare (preparedRate, preparedBlockSize);
}

int PluginHost::mainInputChannels() const { return plugin->getMainBusNumInputChannels(); }

int PluginHost::mainOutputChannels() const { return plugin->getMainBusNumOutputChannels(); }

void PluginHost::prepare (double sampleRate, int maximumBlockSize)
{
    if (sampleRate <= 0.0 || maximumBlockSize <= 0)
        throw HostError ("prepare needs a positive sample rate and block size");

    // Releasing first keeps each prepareToPlay matched by one releaseResources when prepare is
    // called twice.
    if (prepared)
        plugin->releaseResources();

    // Single precision matches the float buffers that render passes in.
    plugin->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    plugin->prepareToPlay (sampleRate, maximumBlockSize);
    prepared = true;
    // Remembered for the re-prepare in setMainInputChannels and the block-size limit in render.
    preparedRate = sampleRate;
    preparedBlockSize = maximumBlockSize;
}

int PluginHost::latencySamples() const
{
    // For VST2 the query returns nothing, and the host's own latency figure is used.
    return queryVst3Latency (*plugin).value_or (plugin->getLatencySamples());
}

juce::AudioProcessorParameter* PluginHost::findParameter (const juce::String& key) const
{
    return findHostedParameter (*plugin, key);
}

void PluginHost::setParameter (const juce::String& key, float normalisedValue)
{
    auto* parameter = findParameter (key);
    if (parameter == nullptr)
        throw HostError ("no parameter " + key.toStdString());

    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(normalisedValue >= 0.0f && normalisedValue <= 1.0f))
        throw HostError ("parameter values are normalised to 0..1; got " + std::to_string (normalisedValue) +
                         " for " + key.toStdString());

    parameter->setValue (normalisedValue);
    // Marks the change for flushParameterChanges; the next process call clears it.
    parametersPending = true;
}

juce::AudioBuffer<float> PluginHost::render (const juce::AudioBuffer<float>& input, int blockSize,
                                             bool bypassed)
{
    if (!prepared)
        throw HostError ("render before prepare");
    // A block may not exceed the maximum given to prepare.
    if (blockSize < 1 || blockSize > preparedBlockSize)
        throw HostError ("block size " + std::to_string (blockSize) + " outside 1.." +
                         std::to_string (preparedBlockSize));

    const auto inputs = mainInputChannels();
    const auto outputs = mainOutputChannels();
    if (input.getNumChannels() != inputs)
        throw HostError ("the input has " + std::to_string (input.getNumChannels()) +
                         " channel(s), the plug-in takes " + std::to_string (inputs));

    const auto numSamples = input.getNumSamples();
    // Processing is in place, so the scratch buffer needs max(inputs, outputs) channels. With a
    // mono input and stereo output, work has 2 channels and channel 1 starts silent.
    const auto workChannels = std::max (inputs, outputs);
    juce::AudioBuffer<float> work (workChannels, blockSize);
    juce::AudioBuffer<float> output (outputs, numSamples);

    // With 1000 samples and blockSize 512, blocks start at 0 (512 samples) and 512 (488 samples).
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = std::min (blockSize, numSamples - start);
        // Clearing stops extra output channels from feeding the previous block's output back in as
        // input.
        work.clear();

        for (int channel = 0; channel < inputs; ++channel)
            work.copyFrom (channel, 0, input, channel, start, length);

        // Wraps work's channel pointers without copying, sized to length so a short last block is
        // passed with its true sample count.
        juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), workChannels, length);
        processBlock (block, bypassed);

        // Only the first outputs channels are kept; any extra scratch channels are dropped.
        for (int channel = 0; channel < outputs; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    return output;
}

void PluginHost::processBlock (juce::AudioBuffer<float>& block, bool bypassed)
{
    // MIDI is cleared each call, so no events carry over between blocks.
    midi.clear();

    if (bypassed)
        plugin->processBlockBypassed (block, midi);
    else
        plugin->processBlock (block, midi);

    parametersPending = false;
}

// A VST3 processor receives host parameter changes with its next process call; an empty block
// delivers them, so saved state holds them too. A VST2 module takes them at once.
void PluginHost::flushParameterChanges()
{
    // Nothing to do when unprepared, when no change is pending, or for VST2.
    if (!prepared || !parametersPending || isVst2 (*plugin))
        return;

    // Zero samples but the full channel count, so the call has the usual bus shape while
    // processing nothing.
    juce::AudioBuffer<float> empty (std::max (mainInputChannels(), mainOutputChannels()), 0);
    processBlock (empty, false);
}

juce::MemoryBlock PluginHost::getState()
{
    // Pending changes go out first so the state read below includes them.
    flushParameterChanges();

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    return state;
}

void PluginHost::setState (const juce::MemoryBlock& state)
{
    // The block size is narrowed to int for setStateInformation.
    plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

} // namespace ampliora::host
