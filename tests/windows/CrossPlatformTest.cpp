// The Windows modules against the Linux modules of this build: the same input and settings
// render the same output (within float rounding), and a state moves between the platforms
// without a change.

#include "WineHost.h"
#include "host/HostTestSupport.h"

#include "AudioFiles.h"

#include <cmath>

namespace ampliora::wintest
{
namespace
{
using hosttest::HostSetting;

// One render scenario: a name used in test and file names, the sample rate both hosts are prepared
// at, and normalised parameter values applied before rendering; an empty settings list means
// defaults and also enables the latency check.
struct RenderCase
{
    const char* name;
    double sampleRate;
    std::vector<HostSetting> settings;
};

// A function-local static, built once, so the reference ValuesIn takes stays valid for every test.
const std::vector<RenderCase>& renderCases()
{
    static const std::vector<RenderCase> cases{
        {"Neutral", 44100.0, {}},
        {"Wide", 48000.0, {{"parStereoWidth", 0.9f}}},
        {"PunchSizzleShapeEqualiser",
         96000.0,
         {{"parStereoWidth", 0.7f},
          {"parAlgo", 2.0f / 3.0f},
          {"parPunch", 0.8f},
          {"parSizzle", 0.6f},
          {"parShape", 0.4f},
          {"parEQGain", 0.7f},
          {"eqX2", 0.55f},
          {"eqY2", 0.2f},
          {"numEQ", 3.0f / 16.0f}}},
    };
    return cases;
}

// gtest calls this to print a parameter; printing only the name keeps failure messages readable
// instead of a byte dump.
void PrintTo (const RenderCase& renderCase, std::ostream* out) { *out << renderCase.name; }

// Signal to noise ratio of test against reference in dB; infinite when they are equal.
double snrDecibels (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& test)
{
    double signal = 0.0, noise = 0.0;
    for (int channel = 0; channel < reference.getNumChannels(); ++channel)
        for (int i = 0; i < reference.getNumSamples(); ++i)
        {
            const double r = reference.getSample (channel, i);
            signal += r * r;
            // The test buffer must have at least the reference's channels and samples; the render
            // test asserts equal shapes before calling this.
            noise += (r - test.getSample (channel, i)) * (r - test.getSample (channel, i));
        }
    // Example: signal energy 1.0 against noise 1e-12 gives 10·log10(1e12) = 120 dB, the render
    // test's threshold; a silent reference gives no signal, which is why the test checks the
    // output's level first.
    return noise == 0.0 ? INFINITY : 10.0 * std::log10 (signal / noise);
}

// Each setting becomes two words, "--set" and "id=value", with the value printed to 9 decimals so
// the Windows host receives nearly the same float the Linux host was given.
juce::StringArray settingArguments (const std::vector<HostSetting>& settings)
{
    juce::StringArray arguments;
    for (const auto& setting : settings)
        arguments.addArray (
            {"--set", juce::String (setting.id) + "=" + juce::String (setting.normalisedValue, 9)});
    return arguments;
}

// Format 0 with "Neutral" gives "<VST3 label>_Neutral"; the same text names gtest cases and output
// files, so the Windows and Linux file sets of one case sit side by side.
std::string caseName (int format, const char* what)
{
    return windowsModules()[(size_t) format].label.toStdString() + "_" + what;
}

class CrossPlatformRenderTest : public testing::TestWithParam<std::tuple<int, RenderCase>>
{
};

TEST_P (CrossPlatformRenderTest, WindowsRenderEqualsLinuxRender)
{
    // format indexes both windowsModules() and hosttest::moduleFormats(), which list the formats
    // in the same order.
    const auto& [format, renderCase] = GetParam();
    constexpr int blockSize = 512;
    const auto name = caseName (format, renderCase.name);

    // Six frames of the largest size, with transients for punch and sizzle.
    const auto input = hosttest::makeBurstyNoise (2, 6 * 8192, 3000, 20261214);
    const auto inputFile = testOutputFolder().getChildFile (name + "-in.wav");
    const auto outputFile = testOutputFolder().getChildFile (name + "-windows.wav");
    // The input is written at the case's sample rate so the Windows host renders at the rate the
    // Linux host is prepared with.
    host::writeWavFile (inputFile, input, renderCase.sampleRate);

    const auto linuxHost =
        hosttest::loadPrepared (hosttest::moduleFormats()[(size_t) format], renderCase.sampleRate, blockSize);
    // The same settings reach the Windows host as --set arguments below.
    for (const auto& setting : renderCase.settings)
        linuxHost->setParameter (setting.id, setting.normalisedValue);
    const auto linuxOutput = linuxHost->render (input, blockSize);

    // Every file argument goes through windowsPath because the host under wine reads them through
    // drive Z:.
    juce::StringArray arguments{"render",
                                windowsPath (windowsModules()[(size_t) format].file),
                                windowsPath (inputFile),
                                windowsPath (outputFile),
                                "--block",
                                juce::String (blockSize)};
    arguments.addArray (settingArguments (renderCase.settings));
    const auto run = runWindowsTesthost (arguments);
    // Fatal, since without a successful run there is no output file to read.
    ASSERT_EQ (run.exitCode, 0) << run.output << run.errors;

    const auto windowsOutput = host::readAudioFile (outputFile);
    EXPECT_EQ (windowsOutput.sampleRate, renderCase.sampleRate);
    ASSERT_EQ (windowsOutput.samples.getNumChannels(), linuxOutput.getNumChannels());
    // Shapes must match before snrDecibels, which indexes the Windows buffer by the Linux buffer's
    // sizes.
    ASSERT_EQ (windowsOutput.samples.getNumSamples(), linuxOutput.getNumSamples());
    EXPECT_GT (hosttest::rms (linuxOutput, 0), 0.01f) << "a silent render compares nothing";
    const auto snr = snrDecibels (linuxOutput, windowsOutput.samples);
    // The SNR is written into gtest's XML report even when the test passes.
    RecordProperty ("snr_db", juce::String (snr).toStdString());
    EXPECT_GE (snr, 120.0);

    // At neutral settings the Windows module gives the input back after the latency it reports.
    if (renderCase.settings.empty())
    {
        // The latency comes from the Linux host; the delay search spans twice that many samples.
        const auto latency = linuxHost->latencySamples();
        EXPECT_EQ (hosttest::measuredDelay (input, windowsOutput.samples, 2 * latency), latency);
    }
}

// Two formats times three cases give six tests, each named by caseName.
INSTANTIATE_TEST_SUITE_P (Modules, CrossPlatformRenderTest,
                          testing::Combine (testing::Values (0, 1), testing::ValuesIn (renderCases())),
                          [] (const auto& info)
                          { return caseName (std::get<0> (info.param), std::get<1> (info.param).name); });

// Values come in the host's parameter order, so comparing two vectors compares each parameter by
// position.
std::vector<float> parameterValues (const host::PluginHost& host)
{
    std::vector<float> values;
    for (const auto& parameter : host.parameters())
        values.push_back (parameter.value);
    return values;
}

// The load result is ignored: a missing file yields an empty block, which then fails the byte
// comparison.
juce::MemoryBlock readFile (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

class CrossPlatformStateTest : public testing::TestWithParam<int>
{
};

// Linux saves, Windows restores and saves again, Linux restores that: every step keeps every
// value and every byte. A state Windows saves from the same settings is the one Linux saves.
TEST_P (CrossPlatformStateTest, StateMovesBetweenLinuxAndWindowsUnchanged)
{
    const auto format = GetParam();
    const auto& linuxFormat = hosttest::moduleFormats()[(size_t) format];
    const auto windowsModule = windowsPath (windowsModules()[(size_t) format].file);
    const auto folder = testOutputFolder();
    const auto linuxFile = folder.getChildFile (caseName (format, "linux-state.bin"));
    const auto restoredFile = folder.getChildFile (caseName (format, "windows-restored-state.bin"));
    const auto windowsFile = folder.getChildFile (caseName (format, "windows-state.bin"));

    const auto saver = hosttest::loadPrepared (linuxFormat, 44100.0, 512);
    for (const auto& setting : hosttest::everyKindOfParameterChanged())
        saver->setParameter (setting.id, setting.normalisedValue);
    // Captured after every setting is applied, so the state holds changed values of each kind.
    const auto linuxState = saver->getState();
    const auto savedValues = parameterValues (*saver);
    ASSERT_TRUE (linuxFile.replaceWithData (linuxState.getData(), linuxState.getSize()));

    // First Windows run restores the Linux state through --state and saves what it then holds.
    const auto restored = runWindowsTesthost (
        {"state-get", windowsModule, windowsPath (restoredFile), "--state", windowsPath (linuxFile)});
    ASSERT_EQ (restored.exitCode, 0) << restored.output << restored.errors;
    // Second run starts from defaults and applies the same settings by --set, checking that
    // Windows produces the Linux bytes on its own.
    juce::StringArray saveArguments{"state-get", windowsModule, windowsPath (windowsFile)};
    saveArguments.addArray (settingArguments (hosttest::everyKindOfParameterChanged()));
    const auto saved = runWindowsTesthost (saveArguments);
    ASSERT_EQ (saved.exitCode, 0) << saved.output << saved.errors;

    // Both Windows states must equal the Linux bytes and must restore in Linux to the same values
    // and bytes.
    for (const auto& file : {restoredFile, windowsFile})
    {
        SCOPED_TRACE (file.getFileName());
        const auto windowsState = readFile (file);
        EXPECT_TRUE (windowsState == linuxState)
            << windowsState.getSize() << " bytes against " << linuxState.getSize();

        // A fresh host per file, so nothing set by the previous file can hide a lost value.
        const auto host = hosttest::loadPrepared (linuxFormat, 44100.0, 512);
        host->setState (windowsState);
        EXPECT_EQ (parameterValues (*host), savedValues);
        EXPECT_TRUE (host->getState() == linuxState);
    }
}

// One test per format, named by the module label.
INSTANTIATE_TEST_SUITE_P (Modules, CrossPlatformStateTest, testing::Values (0, 1),
                          [] (const auto& info)
                          { return windowsModules()[(size_t) info.param].label.toStdString(); });

} // namespace
} // namespace ampliora::wintest
