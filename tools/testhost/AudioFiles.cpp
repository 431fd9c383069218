/*
 * Reads an audio file into a float buffer together with its sample rate, and writes a float buffer
 * out as a WAV file. Every failure becomes a HostError naming the full path.
 */
#include "AudioFiles.h"

#include "PluginHost.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace ampliora::host
{
AudioFile readAudioFile (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        throw HostError ("cannot read audio file " + file.getFullPathName().toStdString());

    // AudioBuffer sizes are int, so longer files are refused instead of being truncated by the
    // casts below.
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
        throw HostError ("audio file too long: " + file.getFullPathName().toStdString());

    AudioFile result;
    result.sampleRate = reader->sampleRate;
    result.samples.setSize (static_cast<int> (reader->numChannels),
                            static_cast<int> (reader->lengthInSamples));
    // All reader channels are read from the file's first sample into the start of the buffer.
    if (!reader->read (&result.samples, 0, result.samples.getNumSamples(), 0, true, true))
        throw HostError ("cannot read the samples of " + file.getFullPathName().toStdString());

    return result;
}

void writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate)
{
    // createOutputStream appends to an existing file, so the old file is deleted first to replace
    // it rather than grow it.
    if (file.exists() && !file.deleteFile())
        throw HostError ("cannot replace " + file.getFullPathName().toStdString());

    auto stream = file.createOutputStream();
    if (stream == nullptr)
        throw HostError ("cannot create " + file.getFullPathName().toStdString());

    juce::WavAudioFormat wav;
    // 32 bits per sample, no metadata, quality index 0.
    const std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (samples.getNumChannels()), 32, {}, 0));
    if (writer == nullptr)
        throw HostError ("cannot write WAV to " + file.getFullPathName().toStdString());

    // Before this line the unique_ptr still owns the stream, so the throw above for a null writer
    // frees it.
    stream.release(); // the writer owns the stream now

    if (!writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()))
        throw HostError ("cannot write the samples to " + file.getFullPathName().toStdString());
}

} // namespace ampliora::host
