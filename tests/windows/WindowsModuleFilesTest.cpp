// The Windows files as Windows loads them: the entry points each module exports, and that
// every module and program imports only DLLs that come with Windows (libgcc, libstdc++ and
// winpthread linked in statically).

#include "WineHost.h"

#include <gtest/gtest.h>

namespace ampliora::wintest
{
namespace
{
// One PE file to check: its label as test name, its path, and the names its export table must
// hold; the two programs list none, so only their imports are checked.
struct PeFile
{
    std::string label;
    juce::File file;
    std::vector<juce::String> exports;
};

void PrintTo (const PeFile& pe, std::ostream* out) { *out << pe.label; }

// A VST3 bundle keeps its x64 Windows binary under Contents/x86_64-win with the bundle's own file
// name, e.g. AmplioraPro.vst3/Contents/x86_64-win/AmplioraPro.vst3.
juce::File vst3Binary (const juce::File& bundle)
{
    return bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName());
}

std::vector<PeFile> peFiles()
{
    // Indices 0 and 1 follow windowsModules(): VST3 first, then VST2.
    return {
        {"VST3", vst3Binary (windowsModules()[0].file), {"GetPluginFactory", "InitDll", "ExitDll"}},
        {"VST2", windowsModules()[1].file, {"VSTPluginMain"}},
        {"Standalone", windowsStandalone(), {}},
        {"Testhost", windowsTesthost(), {}},
    };
}

// DLLs every Windows x64 installation has.
const juce::StringArray windowsSystemDlls{
    "kernel32.dll", "user32.dll",   "gdi32.dll",    "advapi32.dll", "shell32.dll",  "ole32.dll",
    "oleaut32.dll", "comdlg32.dll", "imm32.dll",    "shlwapi.dll",  "rpcrt4.dll",   "winmm.dll",
    "version.dll",  "wininet.dll",  "ws2_32.dll",   "wsock32.dll",  "opengl32.dll", "msvcrt.dll",
    "dxgi.dll",     "dwmapi.dll",   "comctl32.dll", "crypt32.dll",  "setupapi.dll", "d2d1.dll",
    "dwrite.dll",   "d3d11.dll",    "shcore.dll",   "winhttp.dll",  "bcrypt.dll"};

// objdump's "DLL Name:" lines and the names of the export table.
struct PeTables
{
    juce::StringArray imports;
    juce::StringArray exports;
};

PeTables readPeTables (const juce::File& file)
{
    // objdump from the mingw toolchain reads the PE headers; a failure throws, which gtest reports
    // as a failed test with the captured stderr.
    const auto run = runProgram ({"x86_64-w64-mingw32-objdump", "-p", file.getFullPathName()});
    if (run.exitCode != 0)
        throw std::runtime_error ("objdump failed on " + file.getFullPathName().toStdString() + ": " +
                                  run.errors.toStdString());

    PeTables tables;
    bool inExportNames = false;

    for (const auto& line : juce::StringArray::fromLines (run.output))
    {
        const auto trimmed = line.trim();
        // Import lines may appear anywhere in the dump; each adds one DLL name, in dump order.
        if (trimmed.startsWith ("DLL Name:"))
            tables.imports.add (trimmed.fromFirstOccurrenceOf (":", false, false).trim());

        if (trimmed.startsWith ("[Ordinal/Name Pointer] Table"))
        {
            // The header line itself holds no name, so it is skipped before rows are read.
            inExportNames = true;
            continue;
        }

        // Rows look like "[   0] GetPluginFactory"; the table ends at the first other line.
        if (inExportNames)
        {
            if (!trimmed.startsWith ("["))
                inExportNames = false;
            else
                tables.exports.add (trimmed.fromFirstOccurrenceOf ("]", false, false).trim());
        }
    }

    return tables;
}

class WindowsModuleFilesTest : public testing::TestWithParam<PeFile>
{
};

TEST_P (WindowsModuleFilesTest, ImportsOnlyWindowsSystemDllsAndExportsItsEntryPoints)
{
    const auto& pe = GetParam();
    ASSERT_TRUE (pe.file.existsAsFile()) << pe.file.getFullPathName() << " (run scripts/build-windows.sh)";

    const auto tables = readPeTables (pe.file);
    ASSERT_FALSE (tables.imports.isEmpty()) << "objdump lists no imports for " << pe.file.getFullPathName();
    // Case is ignored here and below because objdump prints names as the linker recorded them,
    // e.g. "KERNEL32.dll" against the list's lowercase spelling.
    EXPECT_TRUE (tables.imports.contains ("KERNEL32.dll", true));

    for (const auto& dll : tables.imports)
        EXPECT_TRUE (windowsSystemDlls.contains (dll, true)) << pe.label << " imports " << dll;

    // Export names are matched with their case, as Windows looks them up.
    for (const auto& entryPoint : pe.exports)
        EXPECT_TRUE (tables.exports.contains (entryPoint)) << pe.label << " does not export " << entryPoint;
}

INSTANTIATE_TEST_SUITE_P (WindowsFiles, WindowsModuleFilesTest, testing::ValuesIn (peFiles()),
                          [] (const auto& info) { return info.param.label; });

} // namespace
} // namespace ampliora::wintest
