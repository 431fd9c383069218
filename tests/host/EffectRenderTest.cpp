// The effect heard through the built VST3 module: neutral settings for every stereo algorithm,
// the widening of "Ampliora Pro", and an equaliser band.

#include "HostTestSupport.h"

#include <cmath>

namespace ampliora::hosttest
{
namespace
{
constexpr double rate = 48000.0;

const ModuleFormat& vst3()
{
    for (const auto& format : moduleFormats())
        if (format.label == "VST3")
            return format;
    throw std::logic_error ("no VST3 module");
}

juce::AudioBuffer<float> sine (int numSamples, float frequency, float leftAmplitude, float rightAmplitude)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto value = (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);
        buffer.setSample (0, i, leftAmplitude * value);
        buffer.setSample (1, i, rightAmplitude * value);
    }
    return buffer;
}

// RMS of one channel over [start, end) of the output against the input that produced it.
float gainOf (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, int channel,
              int delay, int start, int end)
{
    return output.getRMSLevel (channel, start, end - start) / input.getRMSLevel (channel, start - delay, end - start);
}

TEST (EffectRender, NeutralSettingsDelayTheInputByOneFrameForEveryAlgorithm)
{
    for (int algorithm = 0; algorithm < 4; ++algorithm)
    {
        SCOPED_TRACE ("algorithm " + std::to_string (algorithm));
        const auto host = loadPrepared (vst3(), rate, 512);
        host->setParameter ("parAlgo", (float) algorithm / 3.0f);
        const int frame = host->latencySamples();
        ASSERT_EQ (frame, 4096);
        const auto input = makeBurstyNoise (2, 5 * frame + 123, 3000, 17 + algorithm);

        const auto output = host->render (input, 512);

        EXPECT_LT (maxDeviationFromDelayedInput (input, output, frame), 1.0e-4f);
    }
}

// Width 2 with "Ampliora Pro": a bin present in one channel only is raised by 4.75 in both
// channels once it is calm (the first frames of the tone are transient and pass unchanged).
TEST (EffectRender, FullWidthRaisesAOneSidedToneByFourPointSevenFive)
{
    const auto host = loadPrepared (vst3(), rate, 512);
    host->setParameter ("parAlgo", 0.0f);
    host->setParameter ("parStereoWidth", 1.0f);
    const int frame = host->latencySamples();
    const int length = 10 * frame;
    const int delay = frame;
    const int start = 4 * frame;

    // Hard-panned: the left channel is raised, the right one stays silent.
    const auto panned = sine (length, 1000.0f, 0.15f, 0.0f);
    const auto output = host->render (panned, 512);
    EXPECT_NEAR (gainOf (panned, output, 0, delay, start, length), 4.75f, 0.02f);
    EXPECT_LT (output.getMagnitude (1, start, length - start), 1.0e-5f);

    // 40 dB down on the right, the balance of 0.01 still gives a factor within 0.1 % of 4.75,
    // now visible on both channels.
    const auto host2 = loadPrepared (vst3(), rate, 512);
    host2->setParameter ("parAlgo", 0.0f);
    host2->setParameter ("parStereoWidth", 1.0f);
    const auto leaning = sine (length, 1000.0f, 0.15f, 0.0015f);
    const auto leaningOutput = host2->render (leaning, 512);
    EXPECT_NEAR (gainOf (leaning, leaningOutput, 0, delay, start, length), 4.75f, 0.02f);
    EXPECT_NEAR (gainOf (leaning, leaningOutput, 1, delay, start, length), 4.75f, 0.02f);
}

// A plateau at the top of the equaliser between x = 0.45 and 0.55 (about 860 to 1870 Hz) lifts a
// 1290 Hz tone (x = 0.5) by the equaliser range of 12 dB; a 13 kHz tone (x = 0.9) lies where the
// curve is flat at 0 dB (the second point on each side keeps the spline from dipping there).
TEST (EffectRender, EqualiserBandAtTheTopRaisesAToneThereByTwelveDecibels)
{
    // Editor convention: y = 0 is the top.
    const float points[][2] = { { 0.0f, 0.5f },  { 0.25f, 0.5f }, { 0.35f, 0.5f }, { 0.45f, 0.0f },
                                { 0.55f, 0.0f }, { 0.65f, 0.5f }, { 0.75f, 0.5f }, { 1.0f, 0.5f } };

    const auto levelChange = [&] (float frequency)
    {
        const auto host = loadPrepared (vst3(), rate, 512);
        for (int i = 0; i < 8; ++i)
        {
            host->setParameter ("eqX" + juce::String (i), points[i][0]);
            host->setParameter ("eqY" + juce::String (i), points[i][1]);
        }
        host->setParameter ("numEQ", 8.0f / 16.0f);

        const int frame = host->latencySamples();
        const int length = 8 * frame;
        const auto input = sine (length, frequency, 0.1f, 0.1f);
        const auto output = host->render (input, 512);
        return juce::Decibels::gainToDecibels (gainOf (input, output, 0, frame, 3 * frame, length));
    };

    EXPECT_NEAR (levelChange (1290.0f), 12.0f, 0.1f);
    EXPECT_NEAR (levelChange (13162.0f), 0.0f, 0.1f);
}
} // namespace
} // namespace ampliora::hosttest
