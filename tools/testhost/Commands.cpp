/*
 * Runs one parsed command against a loaded plug-in module, or writes a demo file, and reports to
 * the given stream. runCommand picks the worker by command name. Module commands load through
 * PluginHost and call prepare before anything else. Where both appear, a --state file is restored
 * before the --set values, so the command line overrides the stored state. Positional arguments
 * are resolved against the working directory, and failures surface as HostError.
 */
#include "Commands.h"

#include "AudioFiles.h"
#include "PluginHost.h"

#include <cmath>
#include <iomanip>
#include <iterator>

namespace ampliora::host
{
namespace
{
// Used when --rate is absent and no input file supplies a rate.
constexpr double defaultSampleRate = 44100.0;
// Block size passed to prepare by every command except render, which uses --block.
constexpr int stateBlockSize = 512;

// getChildFile keeps an absolute path as it is and resolves a relative one under the working
// directory. parseCommandLine already checked the positional count, so the indexes used below
// exist.
juce::File argumentFile (const CommandLine& commandLine, int index)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (commandLine.arguments[index]);
}

// Gives the set's description followed by its channel count, such as "<description> (2 ch)".
juce::String describeSet (const juce::AudioChannelSet& set)
{
    if (set.isDisabled())
        return "disabled";

    return set.getDescription() + " (" + juce::String (set.size()) + " ch)";
}

// The layout holds exactly one input bus and one output bus, so only main-bus combinations are
// probed.
juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& input,
                                              const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// Restores the --state file, if one was given.
void restoreStateFile (PluginHost& host, const CommandLine& commandLine)
{
    // Without --state this is a no-op, and the plug-in keeps whatever state it loaded with.
    if (!commandLine.stateFile.has_value())
        return;

    juce::MemoryBlock state;
    if (!commandLine.stateFile->loadFileAsData (state))
        throw HostError ("cannot read state file " + commandLine.stateFile->getFullPathName().toStdString());
    host.setState (state);
}

// Settings are applied one by one in command-line order.
void applySettings (PluginHost& host, const CommandLine& commandLine)
{
    for (const auto& setting : commandLine.settings)
        host.setParameter (setting.key, setting.normalisedValue);
}

void printParameters (const PluginHost& host, bool listAll, std::ostream& out)
{
    // Hidden counts the non-automatable parameters skipped when --all is absent.
    const auto parameters = host.parameters();
    int hidden = 0;

    // The header count includes the parameters that are hidden below.
    out << "Parameters (" << parameters.size() << "):\n";
    // std::left stays set on the stream, so every setw column below is left-aligned as well.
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

// Prints identity, buses, the accept or refuse answer for six fixed layouts, latency at three
// rates and the parameter list.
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
    // Each bus line gives its direction, quoted name, channel set and, if off, ", disabled".
    for (const auto& bus : host->buses())
        out << "  " << (bus.isInput ? "input  " : "output ") << std::left << std::setw (14)
            << ("\"" + bus.name + "\"") << describeSet (bus.layout) << (bus.enabled ? "" : ", disabled")
            << "\n";

    using Set = juce::AudioChannelSet;
    // Each pair is asked through supportsLayout and reported as accepted or refused.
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
    // The same instance is prepared at each rate in turn and its latency is read right after, so
    // latency that depends on the rate shows up. The parameter list below is taken after the last
    // prepare, at 96000 Hz.
    for (const auto rate : {44100.0, 48000.0, 96000.0})
    {
        host->prepare (rate, stateBlockSize);
        out << "  " << rate << " Hz: " << host->latencySamples() << " samples\n";
    }

    printParameters (*host, commandLine.listAllParameters, out);
}

// Positionals are module, input file and output WAV. Without --rate the input's own rate is used.
// With --rate the samples pass unchanged and the output is written at the given rate: a 48000 Hz
// file with --rate 44100 is processed and written as 44100 Hz.
void runRender (const CommandLine& commandLine, std::ostream& out)
{
    const auto input = readAudioFile (argumentFile (commandLine, 1));
    const auto rate = commandLine.sampleRate.value_or (input.sampleRate);

    const auto host = PluginHost::load (argumentFile (commandLine, 0));
    // The main input is given the file's channel count before prepare, which is the order these
    // calls run here.
    host->setMainInputChannels (input.samples.getNumChannels());
    host->prepare (rate, commandLine.blockSize);

    restoreStateFile (*host, commandLine);
    // --set values come after the restored state, so they override it.
    applySettings (*host, commandLine);

    const auto output = host->render (input.samples, commandLine.blockSize, commandLine.bypass);
    const auto outFile = argumentFile (commandLine, 2);
    writeWavFile (outFile, output, rate);

    // Latency is read after the render, from the prepared instance.
    out << "Rendered " << output.getNumSamples() << " samples, " << input.samples.getNumChannels() << " -> "
        << output.getNumChannels() << " channels, at " << rate << " Hz in blocks of " << commandLine.blockSize
        << (commandLine.bypass ? ", bypassed" : "") << "; latency " << host->latencySamples() << " samples\n"
        << "Wrote " << outFile.getFullPathName() << "\n";
}

// Saves the state as it stands after any --state restore and the --set values; the output file is
// replaced whole.
void runStateGet (const CommandLine& commandLine, std::ostream& out)
{
    const auto host = PluginHost::load (argumentFile (commandLine, 0));
    host->prepare (commandLine.sampleRate.value_or (defaultSampleRate), stateBlockSize);
    restoreStateFile (*host, commandLine);
    applySettings (*host, commandLine);

    const auto state = host->getState();
    const auto file = argumentFile (commandLine, 1);
    if (!file.replaceWithData (state.getData(), state.getSize()))
        throw HostError ("cannot write " + file.getFullPathName().toStdString());

    out << "Saved " << state.getSize() << " bytes of state to " << file.getFullPathName() << "\n";
}

// Unlike state-get, the state comes from the second positional, not --state; --set values are
// applied after it, so the listing shows them.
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

// Runs the message loop, so windows appear, draw and go.
void dispatchMessagesFor (double seconds)
{
    // Seconds are rounded to milliseconds, so 0.2 becomes 200. The call runs the message loop on
    // this thread and returns when that time is up.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::roundToInt (seconds * 1000.0));
}

// The editor as a host shows it: a window of its own, at the top left so that a screenshot finds
// it. Its bounds are printed (and flushed) once it has had time to draw; it stays open for --hold
// seconds after that.
void runEditor (const CommandLine& commandLine, std::ostream& out)
{
    // Time the window gets to appear and paint before its bounds are read.
    constexpr double secondsToDraw = 3.0;

    const auto host = PluginHost::load (argumentFile (commandLine, 0));
    host->prepare (commandLine.sampleRate.value_or (defaultSampleRate), stateBlockSize);
    // Only --set values are applied here; --state is not restored for the editor.
    applySettings (*host, commandLine);

    // The caller deletes the editor, so it goes straight into a unique_ptr; a plug-in without an
    // editor gives null.
    std::unique_ptr<juce::AudioProcessorEditor> editor (host->instance().createEditorIfNeeded());
    if (editor == nullptr)
        throw HostError ("the plug-in has no editor");

    editor->setTopLeftPosition (0, 0);
    // A window of its own on the desktop, with the temporary-window flag.
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    dispatchMessagesFor (secondsToDraw);

    // The bounds are read only after the draw time, so they are the ones on screen.
    const auto bounds = editor->getScreenBounds();
    out << "Editor open: " << bounds.getWidth() << " x " << bounds.getHeight() << " at " << bounds.getX()
        << ", " << bounds.getY() << std::endl;
    dispatchMessagesFor (commandLine.holdSeconds);

    // The window is destroyed before the short final dispatch, which lets its teardown messages
    // run before "Editor closed" is printed.
    editor.reset();
    dispatchMessagesFor (0.2);
    out << "Editor closed" << std::endl;
}

// A few seconds of music-like stereo material: a chord spread across the field, a bass line
// and a noise hit on every beat, so widening, punch and sizzle all have something to act on.
void runMakeDemo (const CommandLine& commandLine, std::ostream& out)
{
    // Four seconds at the chosen rate: 44100 Hz gives 176400 samples per channel.
    const double rate = commandLine.sampleRate.value_or (defaultSampleRate);
    const int length = (int) (rate * 4.0);
    juce::AudioBuffer<float> demo (2, length);
    demo.clear();

    constexpr double chord[] = {220.0, 277.18, 329.63, 440.0};
    // Left gain is 1 - pan and right gain is pan, so pan 0.1 puts 0.9 of a tone left and 0.1
    // right.
    constexpr float pans[] = {0.1f, 0.9f, 0.3f, 0.7f};
    // A beat every half second; the bass and noise envelope restarts on each one.
    const double beat = rate * 0.5;
    // A fixed seed makes the noise hits the same on every run at the same rate.
    juce::Random random (20261214);

    for (int i = 0; i < length; ++i)
    {
        const double t = (double) i / rate;
        float left = 0.0f, right = 0.0f;

        for (size_t v = 0; v < std::size (chord); ++v)
        {
            const auto tone = (float) (0.08 * std::sin (juce::MathConstants<double>::twoPi * chord[v] * t));
            left += tone * (1.0f - pans[v]);
            right += tone * pans[v];
        }

        const double sinceBeat = std::fmod ((double) i, beat) / rate;
        // The decay is exp(-18 t): 0.1 s after a beat it is about 0.165.
        const auto envelope = (float) std::exp (-sinceBeat * 18.0);
        const auto bass = (float) (0.3 * std::sin (juce::MathConstants<double>::twoPi * 55.0 * t)) * envelope;
        // Peak per channel: chord 0.08 times pan gains summing to 2 gives 0.16, plus bass 0.3 and
        // hit 0.15, for 0.61 left and 0.58 right with the 0.8 hit, so nothing reaches full scale.
        const float hit = 0.15f * envelope * (random.nextFloat() * 2.0f - 1.0f);

        demo.setSample (0, i, left + bass + hit);
        demo.setSample (1, i, right + bass + hit * 0.8f);
    }

    const auto file = argumentFile (commandLine, 0);
    writeWavFile (file, demo, rate);
    out << "Wrote " << length << " demo samples at " << rate << " Hz to " << file.getFullPathName() << "\n";
}
} // namespace

void runCommand (const CommandLine& commandLine, std::ostream& out)
{
    // Dispatch names match the list in requiredArguments; any other name throws UsageError.
    if (commandLine.command == "info")
        runInfo (commandLine, out);
    else if (commandLine.command == "render")
        runRender (commandLine, out);
    else if (commandLine.command == "state-get")
        runStateGet (commandLine, out);
    else if (commandLine.command == "state-set")
        runStateSet (commandLine, out);
    else if (commandLine.command == "make-demo")
        runMakeDemo (commandLine, out);
    else if (commandLine.command == "editor")
        runEditor (commandLine, out);
    else
        throw UsageError ("unknown command: " + commandLine.command.toStdString());
}

} // namespace ampliora::host
