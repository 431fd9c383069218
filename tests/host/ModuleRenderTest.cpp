// Audio through the built modules as a host drives them: delays, block-size independence, mono
// input, host bypass and hostile input.

#include "HostTestSupport.h"

namespace ampliora::hosttest
{
namespace
{
struct Setting
{
    const char* id;
    float normalisedValue;
};

// Far from neutral in every processing stage: width, algorithm, punch, sizzle, shape, gain and a
// three-point equaliser with a boost.
const Setting strongSettings[]{
    {"parStereoWidth", 0.85f}, {"parAlgo", 1.0f / 3.0f}, {"parPunch", 0.8f},
    {"parSizzle", 0.5f},       {"parShape", 0.35f},      {"parGain", 0.45f},
    {"parEQGain", 0.7f},       {"eqX2", 0.55f},          {"eqY2", 0.2f},
    {"numEQ", 3.0f / 16.0f},
};

// Every stage at its maximum.
const Setting extremeSettings[]{
    {"parStereoWidth", 1.0f}, {"parPunch", 1.0f}, {"parSizzle", 1.0f},
    {"parShape", 1.0f},       {"parGain", 1.0f},  {"parEQGain", 1.0f},
    {"eqX2", 0.3f},           {"eqY2", 0.0f},     {"numEQ", 3.0f / 16.0f},
};

template <std::size_t n> void applySettings (host::PluginHost& host, const Setting (&settings)[n])
{
    for (const auto& setting : settings)
        host.setParameter (setting.id, setting.normalisedValue);
}

int layoutChannels (bool mono) { return mono ? 1 : 2; }
const char* layoutName (bool mono) { return mono ? "mono -> stereo" : "stereo -> stereo"; }

class ModuleRenderTest : public testing::TestWithParam<ModuleFormat>
{
};

class ModuleRateTest : public testing::TestWithParam<std::tuple<ModuleFormat, double>>
{
};

// Every path a host hears is as late as the latency the module reports, so its delay
// compensation lines the track up exactly: the processed path at the defaults (every stage
// neutral), the effect switched off (through its fade, with the mix aligned all the way) and the
// host's bypass. Each delay is measured by trying every one up to two frames.
TEST_P (ModuleRateTest, EveryPathIsDelayedByExactlyTheReportedLatency)
{
    const auto& [format, rate] = GetParam();

    for (const auto mono : {false, true})
    {
        SCOPED_TRACE (layoutName (mono));
        const auto channels = layoutChannels (mono);
        // Long enough for the slowest fade (10 000 samples at 44.1 kHz) and two frames of the
        // largest size after it.
        const auto input = makeNoise (channels, 10000 + 3 * 8192, 0.5f, 11);

        struct Path
        {
            const char* name;
            bool switchedOff, bypassed;
            float tolerance; // the spectral path's float rounding
        };
        for (const auto& path : {Path{"processed", false, false, 1.0e-4f}, Path{"off", true, false, 1.0e-4f},
                                 Path{"bypassed", false, true, 0.0f}})
        {
            SCOPED_TRACE (path.name);
            const auto host = loadPrepared (format, rate, 512, channels);
            const auto latency = host->latencySamples();
            ASSERT_EQ (latency, rate < 48000.0 ? 2048 : rate < 96000.0 ? 4096 : 8192);
            if (path.switchedOff)
                host->setParameter ("parActive", 0.0f);
            const auto output = host->render (input, 512, path.bypassed);

            const auto delay = measuredDelay (input, output, 2 * latency);
            RecordProperty (std::string (path.name) + (mono ? "_mono" : "_stereo") + "_delay", delay);
            EXPECT_EQ (delay, latency);
            EXPECT_LE (maxDeviationFromDelayedInput (input, output, latency), path.tolerance);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (ModulesAndRates, ModuleRateTest,
                          testing::Combine (testing::ValuesIn (moduleFormats()),
                                            testing::Values (44100.0, 48000.0, 96000.0)),
                          [] (const auto& info)
                          {
                              return std::get<0> (info.param).label + "_" +
                                     std::to_string (static_cast<int> (std::get<1> (info.param)));
                          });

// Full width is heard: the output no longer follows the input delayed by the latency, as the
// dry path and a neutral processed path do.
TEST_P (ModuleRenderTest, FullWidthChangesTheSound)
{
    const auto host = loadPrepared (GetParam(), 48000.0, 512);
    host->setParameter ("parStereoWidth", 1.0f);
    const auto frame = host->latencySamples();
    const auto input = makeNoise (2, 6 * frame, 0.3f, 41);

    const auto output = host->render (input, 512);

    EXPECT_GT (maxDeviationFromDelayedInput (input, output, frame), 0.05f);
}

// A boost point moved only horizontally by host automation while playing: the output follows
// the new curve from the frames after the change, exactly as if the point had been there.
TEST_P (ModuleRenderTest, AutomatingAPointsXAloneIsHeardFromTheNextFrame)
{
    const auto withBoostAt = [&] (float x)
    {
        auto host = loadPrepared (GetParam(), 44100.0, 512);
        host->setParameter ("numEQ", 3.0f / 16.0f);
        host->setParameter ("eqY2", 0.0f); // the top
        host->setParameter ("eqX2", x);
        return host;
    };
    const auto slice = [] (const juce::AudioBuffer<float>& buffer, int start, int end)
    {
        juce::AudioBuffer<float> part (buffer.getNumChannels(), end - start);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            part.copyFrom (channel, 0, buffer, channel, start, end - start);
        return part;
    };

    const int frame = 2048;
    const int change = 3 * frame;
    const int length = 7 * frame;
    const auto input = makeNoise (2, length, 0.2f, 19);
    const auto low = withBoostAt (0.3f)->render (input, 512);
    const auto high = withBoostAt (0.7f)->render (input, 512);

    const auto moved = withBoostAt (0.3f);
    ASSERT_EQ (moved->latencySamples(), frame);
    const auto before = moved->render (slice (input, 0, change), 512);
    moved->setParameter ("eqX2", 0.7f);
    const auto after = moved->render (slice (input, change, length), 512);

    // Every output sample from one frame after the change on comes from frames made after it.
    const int settled = change + frame;
    ASSERT_GT (countDifferingSamples (slice (low, settled, length), slice (high, settled, length)), 0);
    EXPECT_EQ (countDifferingSamples (before, slice (low, 0, change)), 0);
    EXPECT_EQ (countDifferingSamples (slice (after, settled - change, length - change),
                                      slice (high, settled, length)),
               0);
}

TEST_P (ModuleRenderTest, OutputDoesNotDependOnTheBlockSize)
{
    const auto input = makeBurstyNoise (2, 3 * 8192 + 777, 3000, 23);

    const auto renderInBlocks = [&] (int blockSize)
    {
        const auto host = loadPrepared (GetParam(), 44100.0, blockSize);
        applySettings (*host, strongSettings);
        return host->render (input, blockSize);
    };

    const auto reference = renderInBlocks (512);
    EXPECT_GT (rms (reference, 0), 0.01f);
    EXPECT_GT (rms (reference, 1), 0.01f);

    for (const auto blockSize : {1, 7, 8192})
        EXPECT_EQ (countDifferingSamples (renderInBlocks (blockSize), reference), 0)
            << "block size " << blockSize;
}

TEST_P (ModuleRenderTest, MonoInputDrivesBothOutputs)
{
    const auto input = makeBurstyNoise (1, 4 * 2048, 2500, 31);
    const auto host = loadPrepared (GetParam(), 44100.0, 512, 1);
    applySettings (*host, strongSettings);

    const auto output = host->render (input, 512);

    ASSERT_EQ (output.getNumChannels(), 2);
    EXPECT_EQ (countNonNormalSamples (output), 0);

    // Compare the signal after the first frame's delay with the input it came from.
    const auto delayed = host->latencySamples();
    const auto inputRms = input.getRMSLevel (0, 0, input.getNumSamples() - delayed);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_GT (output.getRMSLevel (channel, delayed, output.getNumSamples() - delayed), 0.25f * inputRms)
            << "channel " << channel;
}

TEST_P (ModuleRenderTest, BypassPassesTheInputDelayedByTheLatency)
{
    for (const auto mono : {false, true})
    {
        SCOPED_TRACE (layoutName (mono));
        const auto host = loadPrepared (GetParam(), 48000.0, 512, layoutChannels (mono));
        applySettings (*host, strongSettings);
        const auto latency = host->latencySamples();
        const auto input = makeNoise (layoutChannels (mono), 3 * latency + 100, 0.8f, 5);

        const auto output = host->render (input, 512, true);

        EXPECT_EQ (maxDeviationFromDelayedInput (input, output, latency), 0.0f);
    }
}

// A host that switches bypass on while playing gets the input continued, still latency-aligned.
TEST_P (ModuleRenderTest, BypassSwitchedOnWhilePlayingStaysAligned)
{
    const auto host = loadPrepared (GetParam(), 44100.0, 512);
    const auto latency = host->latencySamples();
    const auto input = makeNoise (2, 4 * latency, 0.5f, 77);
    const auto half = 2 * latency + 300;

    juce::AudioBuffer<float> firstHalf (2, half), secondHalf (2, input.getNumSamples() - half);
    for (int channel = 0; channel < 2; ++channel)
    {
        firstHalf.copyFrom (channel, 0, input, channel, 0, half);
        secondHalf.copyFrom (channel, 0, input, channel, half, secondHalf.getNumSamples());
    }

    host->render (firstHalf, 512);
    const auto bypassed = host->render (secondHalf, 512, true);

    for (int channel = 0; channel < 2; ++channel)
    {
        float deviation = 0.0f;
        for (int i = 0; i < bypassed.getNumSamples(); ++i)
            deviation = std::max (deviation, std::abs (bypassed.getSample (channel, i) -
                                                       input.getSample (channel, half + i - latency)));
        EXPECT_LT (deviation, 1.0e-6f) << "channel " << channel;
    }
}

TEST_P (ModuleRenderTest, OutputStaysFiniteAndNormalForNoiseAndSilence)
{
    const auto length = 6 * 2048;
    juce::AudioBuffer<float> silence (2, length);
    silence.clear();

    const std::pair<const char*, juce::AudioBuffer<float>> inputs[]{
        {"full-scale noise", makeNoise (2, length, 1.0f, 3)},
        {"bursts", makeBurstyNoise (2, length, 1500, 4)},
        {"silence", silence},
    };

    for (const auto& [name, input] : inputs)
    {
        const auto host = loadPrepared (GetParam(), 44100.0, 512);
        applySettings (*host, extremeSettings);
        const auto output = host->render (input, 512);

        EXPECT_EQ (countNonNormalSamples (output), 0) << name;
        EXPECT_LE (output.getMagnitude (0, length), 1.0f) << name;
    }
}

// Non-finite input samples are taken as silence, in the processed and in the bypassed path.
TEST_P (ModuleRenderTest, NonFiniteInputActsAsSilence)
{
    const auto length = 5 * 2048;
    auto clean = makeBurstyNoise (2, length, 2000, 8);
    auto hostile = clean;
    const float badValues[]{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};

    for (int i = 0; i < length; i += 997)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            clean.setSample (channel, i, 0.0f);
            hostile.setSample (channel, i, badValues[(i / 997 + channel) % 3]);
        }
    }

    for (const auto bypassed : {false, true})
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "processed");
        const auto render = [&] (const juce::AudioBuffer<float>& input)
        {
            const auto host = loadPrepared (GetParam(), 44100.0, 512);
            applySettings (*host, extremeSettings);
            return host->render (input, 512, bypassed);
        };

        const auto fromHostile = render (hostile);
        EXPECT_EQ (countNonNormalSamples (fromHostile), 0);
        EXPECT_EQ (countDifferingSamples (fromHostile, render (clean)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P (Modules, ModuleRenderTest, testing::ValuesIn (moduleFormats()), formatLabel);

} // namespace
} // namespace ampliora::hosttest
