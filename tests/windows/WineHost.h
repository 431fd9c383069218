#pragma once

// The Windows build (scripts/build-windows.sh) seen from the Linux tests: its modules and its test
// host, run under wine with a prefix of their own inside that build folder.

#include <juce_core/juce_core.h>

#include <vector>

namespace ampliora::wintest
{
struct WindowsModule
{
    juce::String label; // as the Linux module of the same format in the host tests
    juce::File file;    // the VST3 bundle or the VST 2.4 DLL
};

juce::File windowsBuildFolder();
const std::vector<WindowsModule>& windowsModules(); // VST3, then VST2 (as hosttest::moduleFormats())
juce::File windowsStandalone();
juce::File windowsTesthost();

// The same file as a Windows program under wine sees it (drive Z: is the Unix root).
juce::String windowsPath (const juce::File& file);

struct RunResult
{
    int exitCode = -1;
    juce::String output; // standard output
    juce::String errors; // standard error
};

// Runs a program to its end (or kills it after timeoutSeconds).
RunResult runProgram (const juce::StringArray& command, int timeoutSeconds = 300);

// The environment wine runs in for these tests, as NAME=value words for env(1).
juce::StringArray wineEnvironment();

// Runs the Windows test host under wine; file arguments must be given as windowsPath().
RunResult runWindowsTesthost (const juce::StringArray& arguments);

// Linux folder for this run's files (created on demand).
juce::File testOutputFolder();

} // namespace ampliora::wintest
