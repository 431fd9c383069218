#include "Commands.h"

#include "AudioFiles.h"
#include "PluginHost.h"

#include <iomanip>

namespace ampliora::host
{
namespace
{
constexpr double defaultSampleRate = 44100.0;
constexpr int stateBlockSize = 512;

juce::File argumentFile (const CommandLine& commandLine, int index)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (commandLine.arguments[index]);
}

juce::String describeSet (const juce::AudioChannelSet& set)
{
    if (set.isDisabled())
        return "disabled";

    return set.getDescription() + " (" + juce::String (set.size()) + " ch)";
}

juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& input,
                                              const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

void applySettings (PluginHost& host, const CommandLine& commandLine)
{
    for (const auto& setting : commandLine.settings)
        host.setParameter (setting.key, setting.normalisedValue);
}

void printParameters (const PluginHost& host, bool listAll, std::ostream& out)
{
    const auto parameters = host.parameters();
    int hidden = 0;

    out << "Parameters (" << parameters.size() << "):\n";
    out << "  " << std::left << std::setw (6) << "index" << std::setw (12) << "id" << std::setw (18) << "name"
        << std::setw (12) << "default"
        << "value\n";

    for (const auto& parameter : parameters)
    {
        if (!parameter.automatable && !listAll)
        {
            ++hidden;
            continue;
        }

        out << "  " << std::left << std::setw (6) << parameter.index << std::setw (12) << parameter.id
            << std::setw (18) << parameter.name << std::setw (12)
            << (parameter.defaultValue.has_value() ? juce::String (*parameter.defaultValue)
                                                   : juce::String ("-"))
            << parameter.value << (parameter.automatable ? "" : "  (not automatable)") << "\n";
    }

    if (hidden > 0)
        out << "  ... and " << hidden << " non-automatable parameters (--all lists them)\n";
}

void runInfo (const CommandLine& commandLine, std::ostream& out)
{
    const auto module = argumentFile (commandLine, 0);
    const auto host = PluginHost::load (module);
    const auto id = host->identity();

    out << "Module:       " << module.getFullPathName() << "\n"
        << "Format:       " << id.format << "\n"
        << "Name:         " << id.name << "\n"
        << "Descriptive:  " << id.descriptiveName << "\n"
        << "Manufacturer: " << id.manufacturer << "\n"
        << "Version:      " << id.version << "\n"
        << "Category:     " << id.category << "\n"
        << "Unique ID:    0x" << juce::String::toHexString (id.uniqueId) << "\n"
        << "Channels:     " << id.numInputChannels << " in, " << id.numOutputChannels << " out\n"
        << "MIDI input:   " << (id.acceptsMidi ? "yes" : "no") << "\n";

    out << "Buses:\n";
    for (const auto& bus : host->buses())
        out << "  " << (bus.isInput ? "input  " : "output ") << std::left << std::setw (14)
            << ("\"" + bus.name + "\"") << describeSet (bus.layout) << (bus.enabled ? "" : ", disabled")
            << "\n";

    using Set = juce::AudioChannelSet;
    const std::vector<std::pair<const char*, juce::AudioProcessor::BusesLayout>> layouts{
        {"stereo -> stereo", makeLayout (Set::stereo(), Set::stereo())},
        {"mono -> stereo", makeLayout (Set::mono(), Set::stereo())},
        {"stereo -> mono", makeLayout (Set::stereo(), Set::mono())},
        {"mono -> mono", makeLayout (Set::mono(), Set::mono())},
        {"disabled -> stereo", makeLayout (Set::disabled(), Set::stereo())},
        {"stereo -> 5.1", makeLayout (Set::stereo(), Set::create5point1())},
    };

    out << "Layouts:\n";
    for (const auto& [name, layout] : layouts)
        out << "  " << std::left << std::setw (20) << name
            << (host->supportsLayout (layout) ? "accepted" : "refused") << "\n";

    out << "Latency:\n";
    for (const auto rate : {44100.0, 48000.0, 96000.0})
    {
        host->prepare (rate, stateBlockSize);
        out << "  " << rate << " Hz: " << host->latencySamples() << " samples\n";
    }

    printParameters (*host, commandLine.listAllParameters, out);
}

void runRender (const CommandLine& commandLine, std::ostream& out)
{
    const auto input = readAudioFile (argumentFile (commandLine, 1));
    const auto rate = commandLine.sampleRate.value_or (input.sampleRate);

    const auto host = PluginHost::load (argumentFile (commandLine, 0));
    host->setMainInputChannels (input.samples.getNumChannels());
    host->prepare (rate, commandLine.blockSize);

    if (commandLine.stateFile.has_value())
    {
        juce::MemoryBlock state;
        if (!commandLine.stateFile->loadFileAsData (state))
            throw HostError ("cannot read state file " +
                             commandLine.stateFile->getFullPathName().toStdString());
        host->setState (state);
    }

    applySettings (*host, commandLine);

    const auto output = host->render (input.samples, commandLine.blockSize, commandLine.bypass);
    const auto outFile = argumentFile (commandLine, 2);
    writeWavFile (outFile, output, rate);

    out << "Rendered " << output.getNumSamples() << " samples, " << input.samples.getNumChannels() << " -> "
        << output.getNumChannels() << " channels, at " << rate << " Hz in blocks of " << commandLine.blockSize
        << (commandLine.bypass ? ", bypassed" : "") << "; latency " << host->latencySamples() << " samples\n"
        << "Wrote " << outFile.getFullPathName() << "\n";
}

void runStateGet (const CommandLine& commandLine, std::ostream& out)
{
    const auto host = PluginHost::load (argumentFile (commandLine, 0));
    host->prepare (commandLine.sampleRate.value_or (defaultSampleRate), stateBlockSize);
    applySettings (*host, commandLine);

    const auto state = host->getState();
    const auto file = argumentFile (commandLine, 1);
    if (!file.replaceWithData (state.getData(), state.getSize()))
        throw HostError ("cannot write " + file.getFullPathName().toStdString());

    out << "Saved " << state.getSize() << " bytes of state to " << file.getFullPathName() << "\n";
}

void runStateSet (const CommandLine& commandLine, std::ostream& out)
{
    const auto host = PluginHost::load (argumentFile (commandLine, 0));
    host->prepare (commandLine.sampleRate.value_or (defaultSampleRate), stateBlockSize);

    juce::MemoryBlock state;
    const auto file = argumentFile (commandLine, 1);
    if (!file.loadFileAsData (state))
        throw HostError ("cannot read " + file.getFullPathName().toStdString());

    host->setState (state);
    applySettings (*host, commandLine);

    out << "Restored " << state.getSize() << " bytes of state from " << file.getFullPathName() << "\n";
    printParameters (*host, commandLine.listAllParameters, out);
}
} // namespace

void runCommand (const CommandLine& commandLine, std::ostream& out)
{
    if (commandLine.command == "info")
        runInfo (commandLine, out);
    else if (commandLine.command == "render")
        runRender (commandLine, out);
    else if (commandLine.command == "state-get")
        runStateGet (commandLine, out);
    else if (commandLine.command == "state-set")
        runStateSet (commandLine, out);
    else
        throw UsageError ("unknown command: " + commandLine.command.toStdString());
}

} // namespace ampliora::host
