#pragma once

// Helpers that drive the processor and its engine the way a host does: stereo signals, block
// processing, automation on the calling thread, and bit-exact comparison.

#include "engine/AmplioraProAudioProcessor.h"
#include "support/EngineTestAccess.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace harness
{
using Processor = AmplioraProAudioProcessor;

constexpr double hostRates[] = { 44100.0, 48000.0, 96000.0 };

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;

    int size() const noexcept { return (int) left.size(); }
};

inline Stereo silence (int length)
{
    return { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
}

// Uniform white noise in [-amplitude, amplitude], independent on the two channels.
inline Stereo noise (int length, float amplitude, juce::int64 seed = 1)
{
    juce::Random random (seed);
    auto signal = silence (length);
    for (int i = 0; i < length; ++i)
    {
        signal.left[(size_t) i] = amplitude * (2.0f * random.nextFloat() - 1.0f);
        signal.right[(size_t) i] = amplitude * (2.0f * random.nextFloat() - 1.0f);
    }
    return signal;
}

inline Stereo impulse (int length, int position, float height)
{
    auto signal = silence (length);
    signal.left[(size_t) position] = height;
    signal.right[(size_t) position] = height;
    return signal;
}

enum class Path
{
    processed,
    bypassed
};

// Runs the signal through the processor in blocks of at most blockSize samples.
inline Stereo processBlocks (Processor& processor, const Stereo& input, int blockSize,
                             Path path = Path::processed)
{
    auto output = input;
    juce::MidiBuffer midi;
    for (int start = 0; start < input.size(); start += blockSize)
    {
        const int count = std::min (blockSize, input.size() - start);
        float* channels[] = { output.left.data() + start, output.right.data() + start };
        juce::AudioBuffer<float> buffer (channels, 2, count);
        if (path == Path::processed)
            processor.processBlock (buffer, midi);
        else
            processor.processBlockBypassed (buffer, midi);
    }
    return output;
}

// Runs the signal sample by sample through the engine's processed path.
inline Stereo runEngine (SpectralStereoEngine& engine, const Stereo& input)
{
    auto output = silence (input.size());
    for (int i = 0; i < input.size(); ++i)
        engine.processSample (input.left[(size_t) i], input.right[(size_t) i], &output.left[(size_t) i],
                              &output.right[(size_t) i]);
    return output;
}

inline juce::RangedAudioParameter& parameter (const Processor& processor, const juce::String& id)
{
    auto* found = processor.apvts.getParameter (id);
    jassert (found != nullptr);
    return *found;
}

// A parameter change as JUCE's VST3 wrapper applies host automation: on the calling thread,
// straight into the parameter and its listeners.
inline void automate (juce::RangedAudioParameter& target, float normalised)
{
    target.setValue (normalised);
    target.sendValueChangedMessageToListeners (normalised);
}

inline uint32_t bitsOf (float value) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

inline bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size()
           && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0);
}

// The largest |actual[n] - expected[n - delay]| over the whole signal (expected is 0 before the delay).
inline float maxDelayedError (const std::vector<float>& actual, const std::vector<float>& expected, int delay)
{
    float worst = 0.0f;
    for (size_t n = 0; n < actual.size(); ++n)
    {
        const float reference = n >= (size_t) delay ? expected[n - (size_t) delay] : 0.0f;
        worst = std::max (worst, std::abs (actual[n] - reference));
    }
    return worst;
}

// The equaliser tables the engine's frames read, restricted to the engine's bins.
struct EqualiserSnapshot
{
    std::vector<float> gain;
    std::vector<float> index;

    bool operator== (const EqualiserSnapshot& other) const
    {
        return bitIdentical (gain, other.gain) && bitIdentical (index, other.index);
    }
};

// The engine's internals, for what its public operations do not show.
inline EngineTestAccess inside (SpectralStereoEngine& engine) { return EngineTestAccess (engine); }
inline EngineTestAccess inside (const Processor& processor) { return EngineTestAccess (*processor.engine); }

// Reads the published tables; call it only while no audio is processed.
inline EqualiserSnapshot equaliserSnapshot (SpectralStereoEngine& engine)
{
    auto access = inside (engine);
    const auto& tables = access.publishedEqualiser();
    const auto bins = (size_t) access.bins();
    return { { tables.gain.begin(), tables.gain.begin() + (long) bins },
             { tables.index.begin(), tables.index.begin() + (long) bins } };
}
} // namespace harness
