#include "tools/benchmark/Benchmarks.h"

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Defaults unless given on the command line: repetitions interleaved at random, so that changes
// in machine load hit all contenders alike; the console shows only the aggregates.
std::vector<std::string> argumentsWithDefaults (int argc, char** argv)
{
    std::vector<std::string> arguments (argv, argv + argc);
    const std::pair<const char*, const char*> defaults[] = {
        {"--benchmark_repetitions", "=9"},
        {"--benchmark_enable_random_interleaving", "=true"},
        {"--benchmark_display_aggregates_only", "=true"},
        {"--benchmark_min_time", "=0.2"},
    };

    for (const auto& [flag, value] : defaults)
    {
        bool given = false;
        for (const auto& argument : arguments)
            given = given || argument.rfind (flag, 0) == 0;
        if (!given)
            arguments.push_back (std::string (flag) + value);
    }
    return arguments;
}

// Without a window manager (Xvfb) harmless X errors would reach Xlib's default handler, which
// exits the process.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

bool prepareDisplay()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay (display);
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    const bool hasDisplay = prepareDisplay();
    auto arguments = argumentsWithDefaults (argc, argv);
    std::vector<char*> pointers;
    for (auto& argument : arguments)
        pointers.push_back (argument.data());
    int count = (int) pointers.size();

    benchmark::Initialize (&count, pointers.data());
    if (benchmark::ReportUnrecognizedArguments (count, pointers.data()))
        return 1;

    const juce::ScopedJuceInitialiser_GUI juceInitialiser; // the processor's parameter machinery

    registerTransformBenchmarks();
    registerEngineBenchmarks();
    if (hasDisplay)
        registerDisplayBenchmarks();

    TimeTable table;
    benchmark::RunSpecifiedBenchmarks (&table);

    printTransformFigures (table);
    printEngineFigures (table);
    printEqualiserLoadFigures();
    if (hasDisplay)
    {
        printDisplayFigures (table);
        closeDisplayBenchmarks();
    }
    else
    {
        std::printf ("\nNo X display: the OpenGL frame figures were skipped.\n");
    }

    benchmark::Shutdown();
    return 0;
}
