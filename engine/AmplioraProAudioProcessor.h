#pragma once

#include "engine/EqualiserPoint.h"
#include "engine/EqualiserRebuilds.h"
#include "engine/GuardedValue.h"
#include "engine/ParameterTable.h"
#include "engine/RelaxedAtomic.h"
#include "engine/SampleKernels.h"
#include "engine/SpectralStereoEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

// The plug-in's audio processor: buses, the parameter set and its conversion into engine
// units, per-block processing, the values the editor displays, and the host state.
class AmplioraProAudioProcessor : public juce::AudioProcessor,
                                  public juce::AudioProcessorValueTreeState::Listener
{
public:
    AmplioraProAudioProcessor();
    ~AmplioraProAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // ---- services for the editor (message thread)
    float getParameterValue (const juce::String& parameterID) const;
    void setParameterValue (const juce::String& parameterID, float value);
    float convertParameterValue (const juce::String& parameterID, float value) const noexcept;
    juce::Point<float> getEqPoint (int index) const;
    void setEqPoint (int index, juce::Point<float> point);

    // Rebuilds the engine's equaliser tables from the point parameters at once, after a rebuild
    // already under way: any thread but the audio thread.
    void updateEqualiser();

    // ---- state XML (also used for program files)
    void writeStateXml (juce::XmlElement& xml) const;
    void readStateXml (const juce::XmlElement* xml);
    void loadLegacyState (const void* record);

    juce::AudioProcessorValueTreeState apvts;
    // Carried by the state only; written by a restore while a host may save on another thread.
    RelaxedAtomic<int> currentProgram { -1 };
    GuardedValue<juce::String> currentName;

    // ---- display values, read and decayed by the editor's render thread
    RelaxedAtomic<float> clipLevel { 0.0f };
    RelaxedAtomic<float> widthDisplay { 0.0f };
    RelaxedAtomic<float> shapeDisplay { 0.0f };
    RelaxedAtomic<float> punchMeter { 0.0f };
    RelaxedAtomic<float> sizzleMeter { 0.0f };
    RelaxedAtomic<bool> stateRestored { false };

    juce::NormalisableRange<float> unitRange { 0.0f, 1.0f };
    juce::NormalisableRange<float> countRange { 0.0f, 16.0f };

    // Editor height in pixels; 0 while none has been stored.
    RelaxedAtomic<int> uiHeight { 0 };

    EqualiserPointComparator pointComparator;

    RelaxedAtomic<float> peakLeft { 0.0f };
    RelaxedAtomic<float> peakRight { 0.0f };

    std::unique_ptr<SpectralStereoEngine> engine;

private:
    // The loops at the block's edges (input check, clamp and peaks), chosen for this CPU.
    const SampleKernels::Kernels& blockKernels = SampleKernels::fastest();

    void createParameters();
    void cacheEqualiserParameters();
    void rebuildEqualiserOnce() noexcept;
    juce::RangedAudioParameter* findParameter (const juce::String& parameterID) const;

    std::array<juce::RangedAudioParameter*, maxEqualiserPoints> eqXParameters {};
    std::array<juce::RangedAudioParameter*, maxEqualiserPoints> eqYParameters {};
    juce::RangedAudioParameter* numEqParameter = nullptr;
    EqualiserRebuilds equaliserRebuilds { [this] { rebuildEqualiserOnce(); } };

    // Tests read the rebuild counts through this one class (tests/support/ProcessorTestAccess.h).
    friend class ProcessorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmplioraProAudioProcessor)
};

// The normalised value a legacy record gives the parameter with this ID.
float legacyParameterValue (const void* record, const juce::String& parameterID);
