// ampliora-testhost: loads a VST3 or VST2 module without a display and reports on it, renders
// audio files through it, and saves or restores its state.
#include "CommandLine.h"
#include "Commands.h"
#include "PluginHost.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX
#include "HeadlessX.h"
#endif

#include <iostream>

int main (int argc, char** argv)
{
    using namespace ampliora::host;

#if JUCE_LINUX
    prepareXlibForConsoleUse();
#endif

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << usageText();
        return 0;
    }

    try
    {
        const auto commandLine = parseCommandLine (args);
        const juce::ScopedJuceInitialiser_GUI juceRuntime;
        runCommand (commandLine, std::cout);
        return 0;
    }
    catch (const UsageError& e)
    {
        std::cerr << "ampliora-testhost: " << e.what() << "\n\n" << usageText();
        return 2;
    }
    catch (const std::exception& e)
    {
        std::cerr << "ampliora-testhost: " << e.what() << "\n";
        return 1;
    }
}
