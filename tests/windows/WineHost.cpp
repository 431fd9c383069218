/*
 * Locates the Windows build's programs and modules under a build folder fixed at compile time,
 * turns Linux paths into the Z: paths a program under wine sees, and runs programs as child
 * processes with a time limit, keeping standard output and standard error apart.
 * runWindowsTesthost builds on runProgram: it prefixes env with wineEnvironment's words, then wine
 * and the test host executable, so every Windows run shares one prefix inside the build folder.
 */
#include "WineHost.h"

namespace ampliora::wintest
{
juce::File windowsBuildFolder() { return juce::File (AMPLIORA_WINDOWS_BUILD_DIR); }

namespace
{
juce::File windowsArtefacts()
{
    return windowsBuildFolder().getChildFile ("plugin/AmplioraPro_artefacts/Release");
}
} // namespace

const std::vector<WindowsModule>& windowsModules()
{
    static const std::vector<WindowsModule> modules{
        {"VST3", windowsArtefacts().getChildFile ("VST3/AmplioraPro.vst3")},
        {"VST2", windowsArtefacts().getChildFile ("VST/AmplioraPro.dll")},
    };
    return modules;
}

juce::File windowsStandalone() { return windowsArtefacts().getChildFile ("Standalone/AmplioraPro.exe"); }

juce::File windowsTesthost()
{
    return windowsBuildFolder().getChildFile ("tools/testhost/ampliora-testhost.exe");
}

// Drive Z: maps the Unix root, so /tmp/out/a.wav becomes Z:\tmp\out\a.wav; relative paths are
// never produced because getFullPathName is absolute.
juce::String windowsPath (const juce::File& file)
{
    return "Z:" + file.getFullPathName().replaceCharacter ('/', '\\');
}

RunResult runProgram (const juce::StringArray& command, int timeoutSeconds)
{
    const auto errorFile = juce::File::createTempFile ("stderr");

    // timeout(1) bounds a hanging program; stderr goes to a file so that stdout stays clean.
    juce::StringArray wrapped{"timeout", "--kill-after=10",      juce::String (timeoutSeconds), "sh",
                              "-c",      "exec \"$@\" 2>\"$0\"", errorFile.getFullPathName()};
    wrapped.addArray (command);

    RunResult result;
    juce::ChildProcess process;
    // On a failed start exitCode keeps its -1 default and output stays empty.
    if (!process.start (wrapped, juce::ChildProcess::wantStdOut))
    {
        result.errors = "cannot start " + command.joinIntoString (" ");
        return result;
    }

    // Output is read to its end before waiting, so a child writing a lot cannot block on a full
    // pipe.
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (-1);
    result.exitCode = static_cast<int> (process.getExitCode());
    result.errors = errorFile.loadFileAsString();
    errorFile.deleteFile();
    return result;
}

juce::StringArray wineEnvironment()
{
    // No Mono or Gecko installers (no network, no dialogs) when the prefix is first made.
    return {"WINEPREFIX=" + windowsBuildFolder().getChildFile ("wineprefix").getFullPathName(),
            "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="};
}

RunResult runWindowsTesthost (const juce::StringArray& arguments)
{
    juce::StringArray command{"env"};
    command.addArray (wineEnvironment());
    command.add ("wine");
    command.add (windowsTesthost().getFullPathName());
    command.addArray (arguments);
    return runProgram (command);
}

// createDirectory succeeds on an existing folder as well, so every call returns the same ready
// folder.
juce::File testOutputFolder()
{
    const auto folder = juce::File (AMPLIORA_TEST_OUTPUT_DIR).getChildFile ("windows");
    folder.createDirectory();
    return folder;
}

} // namespace ampliora::wintest
