// What a Windows host sees of the Windows modules (through the Windows test host under wine):
// the same identity, buses, layouts, latencies and parameters as the Linux module of the same
// format shows to the Linux test host.

#include "WineHost.h"
#include "host/HostTestSupport.h"

namespace ampliora::wintest
{
namespace
{
// The report without its first line, which names the module file.
juce::StringArray reportBody (const juce::String& report)
{
    auto lines = juce::StringArray::fromLines (report.trimEnd());
    if (!lines.isEmpty() && lines[0].startsWith ("Module:"))
        lines.remove (0);
    return lines;
}

// Rows of the automatable parameter table: "  <index> <id> <name> <default> <value>".
juce::StringArray parameterRows (const juce::StringArray& report)
{
    juce::StringArray rows;
    const auto header = report.indexOf ("  index id          name              default     value");
    for (int i = header + 1; header >= 0 && i < report.size() && report[i].startsWith ("  ") &&
                             juce::CharacterFunctions::isDigit (report[i][2]);
         ++i)
        rows.add (report[i]);
    return rows;
}

class WindowsIdentityTest : public testing::TestWithParam<int>
{
};

TEST_P (WindowsIdentityTest, HostSeesWhatTheLinuxModuleShows)
{
    const auto& linuxModule = hosttest::moduleFormats()[(size_t) GetParam()];
    const auto& windowsModule = windowsModules()[(size_t) GetParam()];
    ASSERT_EQ (linuxModule.label, windowsModule.label.toStdString());

    const auto windowsRun = runWindowsTesthost ({"info", windowsPath (windowsModule.file)});
    ASSERT_EQ (windowsRun.exitCode, 0) << windowsRun.output << windowsRun.errors;
    const auto linuxRun = runProgram ({AMPLIORA_LINUX_TESTHOST, "info", linuxModule.modulePath});
    ASSERT_EQ (linuxRun.exitCode, 0) << linuxRun.output << linuxRun.errors;

    const auto report = reportBody (windowsRun.output);
    EXPECT_EQ (report.joinIntoString ("\n"), reportBody (linuxRun.output).joinIntoString ("\n"));

    // And what a Windows host must see in any case.
    EXPECT_TRUE (report.contains ("Name:         AmplioraPro"));
    EXPECT_TRUE (report.contains ("Manufacturer: Velmarin"));
    EXPECT_TRUE (report.contains ("Version:      " + linuxModule.version));
    for (const auto* latency :
         {"  44100 Hz: 2048 samples", "  48000 Hz: 4096 samples", "  96000 Hz: 8192 samples"})
        EXPECT_TRUE (report.contains (latency)) << latency;

    // Our 43 parameters lead the table in order (a VST3 adds the wrapper's bypass after them).
    const auto rows = parameterRows (report);
    const auto& expected = hosttest::expectedParameters();
    ASSERT_GE ((size_t) rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (rows[(int) i].substring (20, 38).trim(), expected[i].name) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (WindowsModules, WindowsIdentityTest, testing::Values (0, 1),
                          [] (const auto& info)
                          { return windowsModules()[(size_t) info.param].label.toStdString(); });

} // namespace
} // namespace ampliora::wintest
