#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace ampliora::host
{
struct AudioFile
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
};

// Reads any format JUCE's basic formats know (WAV, AIFF); throws HostError on failure.
AudioFile readAudioFile (const juce::File& file);

// Writes a 32-bit float WAV, replacing the file; throws HostError on failure.
void writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate);

} // namespace ampliora::host
