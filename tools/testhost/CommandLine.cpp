/*
 * Turns the argument list into a CommandLine. The first entry picks the command; later entries are
 * known options, some of which take the next entry as their value, or positional arguments. The
 * count of positionals must match what the command needs. Every rejection is a UsageError with a
 * message for the user. usageText is the help text printed for --help and after usage errors.
 */
#include "CommandLine.h"

namespace ampliora::host
{
namespace
{
// Moves index onto the value so the caller's loop resumes after it; an option given as the last
// entry, such as a trailing --rate, has no value and throws.
juce::String takeValue (const juce::StringArray& args, int& index)
{
    if (index + 1 >= args.size())
        throw UsageError (args[index].toStdString() + " needs a value");

    return args[++index];
}

double parseNumber (const juce::String& text, const juce::String& what)
{
    // Surrounding spaces are trimmed; text with any character outside digits, '.', signs and 'e'
    // is refused, for example "44.1k" or "fast", before getDoubleValue ever sees it.
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || !trimmed.containsOnly ("0123456789.-+eE"))
        throw UsageError (what.toStdString() + ": not a number: " + text.toStdString());

    return trimmed.getDoubleValue();
}

ParameterSetting parseSetting (const juce::String& text)
{
    // The split is at the first '=', so everything after it is the value text.
    const auto equals = text.indexOfChar ('=');
    // Both -1 (no '=') and 0 (empty ID, as in "=0.5") are refused.
    if (equals <= 0)
        throw UsageError ("--set takes ID=value, got " + text.toStdString());

    // For "parGain=0.75" the key is "parGain" and the value 0.75; the "--set parGain" label only
    // appears in error messages.
    const auto value = parseNumber (text.substring (equals + 1), "--set " + text.substring (0, equals));
    // Bounds are inclusive, so 0 and 1 themselves are accepted.
    if (value < 0.0 || value > 1.0)
        throw UsageError ("--set values are normalised (0..1), got " + text.toStdString());

    return {text.substring (0, equals), static_cast<float> (value)};
}

// Number of positional arguments each command takes; an unknown command is rejected here, before
// any option is looked at.
std::size_t requiredArguments (const juce::String& command)
{
    if (command == "info" || command == "make-demo" || command == "editor")
        return 1;
    if (command == "render")
        return 3;
    if (command == "state-get" || command == "state-set")
        return 2;

    throw UsageError ("unknown command: " + command.toStdString());
}
} // namespace

CommandLine parseCommandLine (const juce::StringArray& args)
{
    if (args.isEmpty())
        throw UsageError ("no command given");

    CommandLine result;
    result.command = args[0];
    // Checked first, so an unknown command is reported even when the options are also bad.
    const auto required = requiredArguments (result.command);

    // Options and positionals may be interleaved in any order after the command.
    for (int index = 1; index < args.size(); ++index)
    {
        const auto& arg = args[index];

        if (arg == "--rate")
        {
            // A repeated --rate, --block, --hold or --state keeps its last value, while --set
            // accumulates in order.
            result.sampleRate = parseNumber (takeValue (args, index), "--rate");
            if (*result.sampleRate <= 0.0)
                throw UsageError ("--rate must be positive");
        }
        else if (arg == "--block")
        {
            const auto value = parseNumber (takeValue (args, index), "--block");
            // 1 << 20 is 1048576; the floor check refuses fractions such as 512.5.
            if (value < 1.0 || value > 1 << 20 || value != std::floor (value))
                throw UsageError ("--block must be a whole number from 1 to 1048576");
            result.blockSize = static_cast<int> (value);
        }
        else if (arg == "--bypass")
            result.bypass = true;
        else if (arg == "--all")
            result.listAllParameters = true;
        else if (arg == "--state")
            result.stateFile =
                juce::File::getCurrentWorkingDirectory().getChildFile (takeValue (args, index));
        else if (arg == "--hold")
        {
            result.holdSeconds = parseNumber (takeValue (args, index), "--hold");
            // Both ends are inclusive: 0 and 600 are accepted.
            if (result.holdSeconds < 0.0 || result.holdSeconds > 600.0)
                throw UsageError ("--hold takes 0 to 600 seconds");
        }
        else if (arg == "--set")
            result.settings.push_back (parseSetting (takeValue (args, index)));
        else if (arg.startsWith ("--"))
            throw UsageError ("unknown option: " + arg.toStdString());
        else
            result.arguments.add (arg);
    }

    // For example, "render fx.vst3 in.wav out.wav --block 256" has three positionals and passes;
    // leaving out out.wav throws "render takes 3 argument(s), got 2".
    if (static_cast<std::size_t> (result.arguments.size()) != required)
        throw UsageError (result.command.toStdString() + " takes " + std::to_string (required) +
                          " argument(s), got " + std::to_string (result.arguments.size()));

    return result;
}

const char* usageText()
{
    // A string literal has static storage, so the returned pointer stays valid for the whole
    // program.
    return "usage: ampliora-testhost <command> <arguments> [options]\n"
           "\n"
           "commands:\n"
           "  info <module>                       identity, buses, layouts, latency and parameters\n"
           "  render <module> <in> <out.wav>      process an audio file (mono or stereo) into a\n"
           "                                      32-bit float WAV\n"
           "  state-get <module> <file>           save the plug-in state (after --set) to a file\n"
           "  state-set <module> <file>           restore a state file and list the parameters\n"
           "  make-demo <out.wav>                 write a 4-second stereo demo signal (--rate)\n"
           "  editor <module>                     open the editor in a window at the top left of the\n"
           "                                      screen, report its bounds, keep it open for --hold\n"
           "                                      seconds and close it\n"
           "\n"
           "A module is a VST3 bundle (.vst3) or a VST2 library (.so, .dll).\n"
           "\n"
           "options:\n"
           "  --rate R        sample rate (render: the input file's rate; otherwise 44100)\n"
           "  --block B       block size for render (default 512)\n"
           "  --bypass        render through the host bypass\n"
           "  --set ID=value  set a parameter before processing; value normalised 0..1; ID is the\n"
           "                  plug-in's ID (parGain), the host's ID or the name; repeatable\n"
           "  --state FILE    render, state-get: restore this state before the --set values\n"
           "  --hold S        editor: seconds the window stays open once drawn (default 0)\n"
           "  --all           info: list non-automatable parameters too\n"
           "\n"
           "exit status: 0 success, 1 failure, 2 usage error\n";
}

} // namespace ampliora::host
