/*
 * Implements the processor. It builds the parameter set from the table and forwards each change to
 * the engine in engine units. Each block runs through input sanitising, the engine and a clamp
 * whose peaks feed the editor's meters and clip flag. Equaliser point changes only request a
 * rebuild; the rebuild reads the cached point parameters, sorts the points and hands them to the
 * engine. The constructor needs the engine first, then the parameters and their cache, and only
 * then pushes every parameter's starting value through parameterChanged.
 */
#include "engine/AmplioraProAudioProcessor.h"

#include "editor/AmplioraProAudioProcessorEditor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace
{
std::unique_ptr<juce::RangedAudioParameter> makeFloatParameter (const juce::String& id, const juce::String& name,
                                                                juce::NormalisableRange<float> range,
                                                                float defaultValue)
{
    // Every parameter ID carries version hint 1.
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue);
}

std::unique_ptr<juce::RangedAudioParameter> makeIntParameter (const juce::String& id, const juce::String& name,
                                                              int minimum, int maximum, int defaultValue)
{
    return std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, name, minimum, maximum,
                                                      defaultValue);
}

std::unique_ptr<juce::RangedAudioParameter> makeEqParameter (const juce::String& id,
                                                             juce::NormalisableRange<float> range,
                                                             float defaultValue)
{
    // Equaliser point parameters use their ID as their display name too.
    return makeFloatParameter (id, id, range, defaultValue);
}
} // namespace

AmplioraProAudioProcessor::AmplioraProAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, nullptr)
{
    // Records the message thread as the editor thread when a message manager already exists;
    // createEditor records its own thread again later.
    if (auto* messages = juce::MessageManager::getInstanceWithoutCreating())
        equaliserRebuilds.setEditorThread (messages->getCurrentMessageThread());

    // The engine must exist before values are pushed below, as parameterChanged returns early
    // without it; the parameter cache needs the parameters already created.
    engine = std::make_unique<SpectralStereoEngine> (*this);
    createParameters();
    cacheEqualiserParameters();
    apvts.state = juce::ValueTree ("Ampliora Pro_0");
    currentName = "default";

    {
        // Each parameter with an ID gets a listener, and its current value is sent once to its
        // listeners and to parameterChanged. The engine and display values thus start from the
        // parameters. The scoped batch spans the rebuild requests these calls make.
        const EqualiserRebuilds::ScopedBatch batch (equaliserRebuilds);
        for (auto* parameter : getParameters())
        {
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            {
                apvts.addParameterListener (withId->paramID, this);
                const float normalised = withId->getValue();
                withId->sendValueChangedMessageToListeners (normalised);
                const auto& range = apvts.getParameterRange (withId->paramID);
                // parameterChanged takes plain values, as APVTS listeners receive them, so the
                // normalised value is converted back: a count parameter at 0.25 arrives as 4.
                parameterChanged (withId->paramID, range.convertFrom0to1 (normalised));
            }
        }
    }
    // The equaliser is built once here, after every point and the point count have been pushed.
    updateEqualiser();
}

AmplioraProAudioProcessor::~AmplioraProAudioProcessor()
{
    // Destroys the engine while the members declared after it, such as the rebuild scheduler and
    // cached parameter pointers, still exist; default destruction would remove those first.
    engine.reset();
}

void AmplioraProAudioProcessor::createParameters()
{
    // Each table entry becomes one parameter, in table order. Unit and equaliser kinds span 0..1,
    // and counts span 0..16 with the default snapped into range. Integers take their bounds and
    // default from the entry, truncated.
    for (const auto& definition : parameterTable())
    {
        switch (definition.kind)
        {
            case ParameterKind::unitFloat:
                apvts.createAndAddParameter (makeFloatParameter (definition.id, definition.name, unitRange, definition.defaultValue));
                break;
            case ParameterKind::countFloat:
                apvts.createAndAddParameter (
                    makeFloatParameter (definition.id, definition.name, countRange, countRange.snapToLegalValue (definition.defaultValue)));
                break;
            case ParameterKind::integer:
                apvts.createAndAddParameter (makeIntParameter (definition.id, definition.name, (int) definition.minimum,
                                                               (int) definition.maximum, (int) definition.defaultValue));
                break;
            case ParameterKind::eqPoint:
                apvts.createAndAddParameter (makeEqParameter (definition.id, unitRange, definition.defaultValue));
                break;
        }
    }
}

void AmplioraProAudioProcessor::cacheEqualiserParameters()
{
    // Looked up once so the rebuild reads pointers instead of searching by ID; an ID absent from
    // the table leaves a null pointer.
    for (int i = 0; i < maxEqualiserPoints; ++i)
    {
        eqXParameters[(size_t) i] = findParameter (ParameterIds::eqX (i));
        eqYParameters[(size_t) i] = findParameter (ParameterIds::eqY (i));
    }
    numEqParameter = findParameter (ParameterIds::numEq);
}

const juce::String AmplioraProAudioProcessor::getName() const { return "AmplioraPro"; }

void AmplioraProAudioProcessor::prepareToPlay (double sampleRate, int)
{
    if (engine == nullptr)
        return;

    // The peaks start from zero for the new run.
    peakLeft = 0.0f;
    peakRight = 0.0f;
    // A rate beyond the float range (or not a number) is passed as 0, which the engine refuses.
    const bool representable = sampleRate > 0.0 && sampleRate <= (double) std::numeric_limits<float>::max();
    engine->prepare (representable ? (float) sampleRate : 0.0f);

    // The latency reported to the host is the engine's frame size in samples.
    setLatencySamples (engine->getFrameSize());

    // Hosts prepare again on every transport start: an instance switched off stays fully dry
    // instead of coming back wet. The engine settles on its latest on/off request in one read,
    // so a switch made meanwhile on another thread is either settled on or faded to.
    engine->settleActive();
}

void AmplioraProAudioProcessor::releaseResources() {}

void AmplioraProAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    // startBlock runs for every block, including ones the channel check below skips; true marks
    // the processing path, against false in the bypassed path.
    equaliserRebuilds.startBlock (true);

    // A host may also hand over fewer channels than the layout has.
    if (getTotalNumOutputChannels() < 2 || buffer.getNumChannels() < 2)
        return;

    const bool mono = getTotalNumInputChannels() == 1;
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    const int numSamples = buffer.getNumSamples();
    auto& eng = *engine;

    // Sanitising comes before the engine and the clamp after it; the clamp returns each channel's
    // peak for the block.
    blockKernels.sanitise (left, right, numSamples, mono);
    eng.process (left, right, numSamples);
    const auto blockPeaks = blockKernels.clamp (left, right, numSamples);

    // The render thread decays the peaks concurrently; raise them once per block.
    if (blockPeaks.left > peakLeft)
        peakLeft = blockPeaks.left;
    if (blockPeaks.right > peakRight)
        peakRight = blockPeaks.right;

    // The clip flag is only raised here, and a peak of exactly 1.0 already counts as clipping.
    if (peakLeft >= 1.0f || peakRight >= 1.0f)
        clipLevel = 1.0f;

    // Meters, like the peaks, only rise here, taking the engine's value when it is higher.
    if (const float meter = eng.getSizzleMeter(); meter > sizzleMeter)
        sizzleMeter = meter;
    if (const float meter = eng.getPunchMeter(); meter > punchMeter)
        punchMeter = meter;
}

void AmplioraProAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The bypassed path marks its block with false, sanitises the input and sends each sample
    // through the engine's bypass routine in place, with no peaks or meters updated.
    equaliserRebuilds.startBlock (false);

    // A host may also hand over fewer channels than the layout has.
    if (getTotalNumOutputChannels() < 2 || buffer.getNumChannels() < 2)
        return;

    const bool mono = getTotalNumInputChannels() == 1;
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    auto& eng = *engine;

    blockKernels.sanitise (left, right, buffer.getNumSamples(), mono);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        eng.processBypassedSample (left[i], right[i], &left[i], &right[i]);
}

double AmplioraProAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool AmplioraProAudioProcessor::acceptsMidi() const { return true; }
bool AmplioraProAudioProcessor::producesMidi() const { return false; }
bool AmplioraProAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* AmplioraProAudioProcessor::createEditor()
{
    // The thread creating the editor is recorded as the editor thread for equaliser rebuilds.
    equaliserRebuilds.setEditorThread (juce::Thread::getCurrentThreadId());
    return new AmplioraProAudioProcessorEditor (*this);
}

bool AmplioraProAudioProcessor::hasEditor() const { return true; }
int AmplioraProAudioProcessor::getNumPrograms() { return 1; }
int AmplioraProAudioProcessor::getCurrentProgram() { return 0; }
void AmplioraProAudioProcessor::setCurrentProgram (int) {}
const juce::String AmplioraProAudioProcessor::getProgramName (int) { return {}; }
void AmplioraProAudioProcessor::changeProgramName (int, const juce::String&) {}

// Stereo out with stereo or mono in; a mono output or a surround input is refused.
bool AmplioraProAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;
    if (layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo())
        return true;
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::mono();
}

void AmplioraProAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    namespace P = ParameterIds;
    // u is in engine units; the active flag, width display and algorithm use the plain value
    // instead.
    const float u = convertParameterValue (parameterID, newValue);

    if (engine == nullptr)
        return;

    if (parameterID == P::active)
        engine->setActive (newValue > 0.0f);
    else if (parameterID == P::gain)
        engine->gain = u;
    else if (parameterID == P::stereoWidth)
    {
        widthDisplay = newValue;
        engine->width = u;
    }
    else if (parameterID == P::algorithm)
        engine->algorithm = (int) newValue;
    else if (parameterID == P::punch)
        engine->punch = u;
    else if (parameterID == P::sizzle)
        engine->sizzle = u;
    else if (parameterID == P::shape)
    {
        engine->shapeTarget = u;
        shapeDisplay = u;
    }
    else if (parameterID == P::eqGain)
    {
        engine->eqGain = u;
        equaliserRebuilds.request();
    }
    else if (parameterID == P::numEq || parameterID.contains ("eqY") || parameterID.contains ("eqX"))
        equaliserRebuilds.request();
}

juce::RangedAudioParameter* AmplioraProAudioProcessor::findParameter (const juce::String& parameterID) const
{
    // Null for an ID with no parameter.
    return apvts.getParameter (parameterID);
}

float AmplioraProAudioProcessor::getParameterValue (const juce::String& parameterID) const
{
    // Returns the plain value; an unknown ID gives 0.
    if (auto* parameter = findParameter (parameterID))
        return apvts.getParameterRange (parameterID).convertFrom0to1 (parameter->getValue());
    return 0.0f;
}

void AmplioraProAudioProcessor::setParameterValue (const juce::String& parameterID, float value)
{
    // Takes a plain value and converts it to 0..1 before notifying the host; an unknown ID is
    // ignored.
    if (auto* parameter = findParameter (parameterID))
        parameter->setValueNotifyingHost (apvts.getParameterRange (parameterID).convertTo0to1 (value));
}

float AmplioraProAudioProcessor::convertParameterValue (const juce::String& parameterID, float value) const noexcept
{
    return ::convertParameterValue (parameterID, value);
}

juce::Point<float> AmplioraProAudioProcessor::getEqPoint (int index) const
{
    const auto* x = findParameter (ParameterIds::eqX (index));
    const auto* y = findParameter (ParameterIds::eqY (index));
    // Coordinates are normalised 0..1; a missing parameter reads as 0.
    return { x != nullptr ? x->getValue() : 0.0f, y != nullptr ? y->getValue() : 0.0f };
}

void AmplioraProAudioProcessor::setEqPoint (int index, juce::Point<float> point)
{
    auto* x = findParameter (ParameterIds::eqX (index));
    auto* y = findParameter (ParameterIds::eqY (index));
    // Takes normalised coordinates; each parameter found is set and the host notified.
    if (x != nullptr)
        x->setValueNotifyingHost (point.x);
    if (y != nullptr)
        y->setValueNotifyingHost (point.y);
}

void AmplioraProAudioProcessor::updateEqualiser()
{
    // Without an engine nothing is built.
    if (engine != nullptr)
        equaliserRebuilds.buildNow();
}

void AmplioraProAudioProcessor::rebuildEqualiserOnce() noexcept
{
    // A fixed array and cached parameters instead of an owned list and ID look-ups: this also
    // runs on the audio thread.
    std::array<EqualiserPoint, maxEqualiserPoints> points;
    // The point count's plain value is truncated and clamped, so 3.7 gives 3 and anything above
    // maxEqualiserPoints gives that maximum.
    const float pointCount = numEqParameter->convertFrom0to1 (numEqParameter->getValue());
    const int count = std::clamp ((int) pointCount, 0, maxEqualiserPoints);

    for (int i = 0; i < count; ++i)
    {
        const float x = eqXParameters[(size_t) i]->getValue();
        const float y = eqYParameters[(size_t) i]->getValue();
        // The y value is flipped, so a stored 0.25 becomes 0.75.
        points[(size_t) i] = { x, 1.0f - y, false };
    }

    // Insertion sort: stable like std::stable_sort, but without its temporary buffer (an
    // allocation on whichever thread rebuilds).
    for (int i = 1; i < count; ++i)
    {
        const EqualiserPoint point = points[(size_t) i];
        int j = i;
        // Shifting stops at the first earlier point the comparator does not place after this one,
        // so points it ranks neither way keep their order.
        for (; j > 0 && pointComparator (point, points[(size_t) j - 1]); --j)
            points[(size_t) j] = points[(size_t) j - 1];
        points[(size_t) j] = point;
    }

    // Only the first count entries are passed; the rest of the array is left unfilled.
    engine->setEqualiserCurve (points.data(), count);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // Host entry point: each call creates a new processor instance, which the caller owns.
    return new AmplioraProAudioProcessor();
}
