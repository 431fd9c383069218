// The audio thread's paths allocate nothing and take no lock, also while parameters and the
// equaliser change on other threads. The threaded tests form the suite "Concurrency", meant to be
// run under ThreadSanitizer too.

#include "engine/AmplioraProAudioProcessor.h"
#include "support/ProcessorHarness.h"
#include "support/RealtimeProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using namespace harness;
using realtime_probe::Counts;
using realtime_probe::ScopedArm;

TEST (RealtimeProbe, CountsOnlyWhatTheArmedThreadDoes)
{
    std::mutex mutex;
    {
        const ScopedArm arm;
        int* volatile number = new int (1); // volatile: the pair may not be optimised away
        delete number;
        mutex.lock();
        mutex.unlock();
        const auto counts = arm.counts();
        EXPECT_EQ (counts.allocations, 1);
        EXPECT_EQ (counts.locks, realtime_probe::countsLocks() ? 1 : 0);
    }

    if (realtime_probe::countsMallocCalls())
    {
        const ScopedArm arm;
        void* volatile block = std::malloc (16);
        std::free (block);
        void* aligned = nullptr;
        EXPECT_EQ (posix_memalign (&aligned, 64, 256), 0);
        std::free (aligned);
        EXPECT_EQ (arm.counts().allocations, 2);
    }

    // Another thread's work while this one is armed is not counted, nor is unarmed work.
    std::atomic<int> stage { 0 };
    std::thread other ([&] {
        while (stage.load() != 1)
            std::this_thread::yield();
        int* volatile number = new int (2);
        delete number;
        mutex.lock();
        mutex.unlock();
        stage = 2;
    });
    Counts counts;
    {
        const ScopedArm arm;
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::yield();
        counts = arm.counts();
    }
    other.join();
    int* volatile unarmed = new int (3);
    delete unarmed;
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.locks, 0);
}

// Every parameter the audio thread may see changed by host automation, prepared up front.
struct AutomationTargets
{
    explicit AutomationTargets (const Processor& processor)
    {
        for (const auto* id : { "parActive", "parStereoWidth", "parAlgo", "parPunch", "parSizzle", "parShape",
                                "parGain", "parEQGain", "numEQ", "eqX2", "eqY2", "eqY0" })
            parameters.push_back (&parameter (processor, id));
    }

    // A different value for each parameter in turn, cycling through all of them.
    void automateNext (int step)
    {
        auto& target = *parameters[(size_t) step % parameters.size()];
        automate (target, 0.5f + 0.45f * std::sin (0.7f * (float) step));
    }

    std::vector<juce::RangedAudioParameter*> parameters;
};

class RealtimeAtRate : public testing::TestWithParam<double>
{
};

// Through several frames, with host automation between blocks and a bypassed stretch.
TEST_P (RealtimeAtRate, AudioThreadPathsAllocateNothingAndTakeNoLock)
{
    Processor processor;
    processor.prepareToPlay (GetParam(), 512);
    AutomationTargets automation (processor);

    constexpr int blockSize = 512;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto input = noise (blockSize, 0.8f);
    const int blocks = 3 * processor.getLatencySamples() / blockSize;

    Counts processing, automating;
    for (int block = 0; block < blocks; ++block)
    {
        buffer.copyFrom (0, 0, input.left.data(), blockSize);
        buffer.copyFrom (1, 0, input.right.data(), blockSize);
        {
            const ScopedArm arm;
            if (block % 8 == 5)
                processor.processBlockBypassed (buffer, midi);
            else
                processor.processBlock (buffer, midi);
            const auto counts = arm.counts();
            processing.allocations += counts.allocations;
            processing.locks += counts.locks;
        }
        {
            const ScopedArm arm;
            automation.automateNext (block);
            automating.allocations += arm.counts().allocations;
        }
    }

    EXPECT_EQ (processing.allocations, 0);
    EXPECT_EQ (processing.locks, 0);
    EXPECT_EQ (automating.allocations, 0);
}

INSTANTIATE_TEST_SUITE_P (Rates, RealtimeAtRate, testing::ValuesIn (hostRates));

// ---------------------------------------------------------------------------------------------
// Concurrency

// Changes parameters as a host's other threads would (their equaliser changes are built by the
// next block), a bounded number of times.
void changeParameters (Processor& processor, const std::atomic<bool>& stop, int seed)
{
    const char* ids[] = { "parStereoWidth", "parAlgo", "parPunch", "parSizzle", "parShape",
                          "parGain",        "parEQGain", "parActive", "numEQ" };
    juce::Random random (seed);
    for (int step = 0; step < 2000 && ! stop.load(); ++step)
    {
        if (step % 3 == 0)
        {
            const juce::String id = ids[random.nextInt ((int) std::size (ids))];
            const float value = id == "parActive" ? (float) random.nextBool() : random.nextFloat() * 16.0f;
            processor.setParameterValue (id, value);
        }
        else
        {
            processor.setEqPoint (random.nextInt (16), { random.nextFloat(), random.nextFloat() });
        }
        std::this_thread::sleep_for (std::chrono::microseconds (100));
    }
}

TEST (Concurrency, ParametersAndEqualiserChangeWhileAudioRuns)
{
    for (const double rate : hostRates)
    {
        SCOPED_TRACE (rate);
        Processor processor;
        processor.prepareToPlay (rate, 256);
        AutomationTargets automation (processor);

        constexpr int blockSize = 256;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto input = noise (blockSize, 0.9f);
        const int blocks = 8 * processor.getLatencySamples() / blockSize;

        std::atomic<bool> stop { false };
        std::thread editor ([&] { changeParameters (processor, stop, 1); });
        std::thread host ([&] { changeParameters (processor, stop, 2); });

        Counts processing, automating;
        bool outputInRange = true;
        for (int block = 0; block < blocks; ++block)
        {
            buffer.copyFrom (0, 0, input.left.data(), blockSize);
            buffer.copyFrom (1, 0, input.right.data(), blockSize);
            {
                const ScopedArm arm;
                processor.processBlock (buffer, midi);
                const auto counts = arm.counts();
                processing.allocations += counts.allocations;
                processing.locks += counts.locks;
            }
            if (block % 4 == 0)
            {
                const ScopedArm arm;
                automation.automateNext (block / 4);
                automating.allocations += arm.counts().allocations;
            }
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    outputInRange = outputInRange && std::abs (buffer.getSample (ch, i)) <= 1.0f;
        }

        stop = true;
        editor.join();
        host.join();

        EXPECT_EQ (processing.allocations, 0);
        EXPECT_EQ (processing.locks, 0);
        EXPECT_EQ (automating.allocations, 0);
        EXPECT_TRUE (outputInRange);
    }
}

// On/off switches from another thread that land on the last samples of a fade, in both
// directions: whichever sample a switch lands on, the engine ends in the state of the last one.
TEST (Concurrency, SwitchLandingOnTheEndOfAFadeIsNeverLost)
{
    Processor processor;
    processor.prepareToPlay (96000.0, 64);
    auto& engine = *processor.engine;
    constexpr int fadeLength = 4594; // samples at 96 kHz
    constexpr int window = 3;        // the last samples of the fade, run slowly while the switch comes
#if defined(__SANITIZE_THREAD__)
    constexpr int trials = 100; // enough to look for races; losses are counted in the plain build
#else
    constexpr int trials = 1000;
#endif
    std::atomic<int> go { -1 };
    std::atomic<int> switched { -1 };

    const auto startsOn = [] (int trial) { return trial % 2 == 0; };
    std::thread switcher (
        [&]
        {
            for (int trial = 0; trial < trials; ++trial)
            {
                while (go.load() != trial)
                    std::this_thread::yield();
                engine.setActive (startsOn (trial)); // back to where the fade began
                switched = trial;
            }
        });

    const auto runSamples = [&engine] (int count, bool slowly)
    {
        float l, r;
        for (int i = 0; i < count; ++i)
        {
            engine.processSample (0.1f, -0.1f, &l, &r);
            for (volatile int spin = 0; slowly && spin < 200; ++spin)
            {
            }
        }
    };

    int lost = 0;
    for (int trial = 0; trial < trials; ++trial)
    {
        inside (engine).switchAtOnce (startsOn (trial));
        engine.setActive (! startsOn (trial));
        runSamples (fadeLength - window, false);
        go = trial;
        runSamples (2 * window, true);
        while (switched.load() != trial)
            std::this_thread::yield();

        runSamples (fadeLength + 1, false);
        const float expectedWet = startsOn (trial) ? 1.0f : 0.0f;
        if (inside (engine).wet() != expectedWet || inside (engine).wetStep() != 0.0f)
            ++lost;
    }
    switcher.join();
    EXPECT_EQ (lost, 0);
}

// A switch made on another thread while the host prepares. prepareToPlay settles the fade on
// the engine's latest on/off request, so a switch is followed wherever it lands: here it is
// forced into the middle of prepareToPlay, after the engine was prepared, through the latency
// report that the processor makes on the preparing thread.
TEST (Concurrency, SwitchMadeWhileTheHostPreparesIsFollowed)
{
    struct LatencyReports final : juce::AudioProcessorListener
    {
        std::function<void()> onReport;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged && onReport)
                onReport();
        }
    };

    Processor processor;
    LatencyReports reports;
    processor.addListener (&reports);
    auto& active = parameter (processor, "parActive");
    constexpr int trials = 8;
    std::atomic<int> requested { -1 };
    std::atomic<int> switched { -1 };
    const auto switchesOn = [] (int trial) { return trial % 2 == 0; };

    std::thread host (
        [&]
        {
            for (int trial = 0; trial < trials; ++trial)
            {
                while (requested.load() != trial)
                    std::this_thread::yield();
                active.setValueNotifyingHost (switchesOn (trial) ? 1.0f : 0.0f);
                switched = trial;
            }
        });

    for (int trial = 0; trial < trials; ++trial)
    {
        SCOPED_TRACE (trial);
        reports.onReport = nullptr;
        processor.setParameterValue ("parActive", switchesOn (trial) ? 0.0f : 1.0f);
        processor.prepareToPlay (44100.0, 512);

        // A new rate changes the latency: its report brings the switch, and waits for it.
        reports.onReport = [&]
        {
            requested = trial;
            while (switched.load() != trial)
                std::this_thread::yield();
        };
        processor.prepareToPlay (48000.0, 512);
        ASSERT_EQ (switched.load(), trial);

        processBlocks (processor, silence (10000), 512); // longer than a fade at 48 kHz
        EXPECT_EQ (inside (processor).wet(), switchesOn (trial) ? 1.0f : 0.0f);
        EXPECT_EQ (inside (processor).wetStep(), 0.0f);
    }
    host.join();
    processor.removeListener (&reports);
}

// A host saving the state on its own thread while Load Program restores states on the message
// thread: every saved name is one that was set, whole.
TEST (Concurrency, SavingWhileStatesAreLoaded)
{
    Processor processor;
    const juce::String names[] = { "first", juce::String::repeatedString ("a longer program name ", 20) };
    std::atomic<bool> stop { false };
    std::thread loader (
        [&]
        {
            for (int i = 0; i < 300; ++i)
            {
                juce::XmlElement xml ("AMPLIORA_3.0.0");
                xml.setAttribute ("uiHeight", 600);
                xml.setAttribute ("currentProgram", i % 2);
                xml.setAttribute ("currentName", names[i % 2]);
                processor.readStateXml (&xml);
            }
            stop = true;
        });

    int saves = 0, damaged = 0;
    while (! stop.load() || saves == 0)
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        const auto name = xml != nullptr ? xml->getStringAttribute ("currentName") : juce::String();
        const int program = xml != nullptr ? xml->getIntAttribute ("currentProgram", -2) : -2;
        if (! (name == "default" || name == names[0] || name == names[1]) || program < -1 || program > 1)
            ++damaged;
        ++saves;
    }
    loader.join();
    EXPECT_EQ (damaged, 0) << "of " << saves;
}

// The host prepares for new rates while the editor moves equaliser points: the tables end up as
// those of an instance that was given the final points at the final rate.
TEST (Concurrency, PrepareWhileTheEqualiserIsEdited)
{
    Processor processor;
    std::atomic<bool> stop { false };
    std::thread editor (
        [&]
        {
            juce::Random random (5);
            while (! stop.load())
                processor.setEqPoint (random.nextInt (2), { random.nextFloat(), random.nextFloat() });
        });

    for (int i = 0; i < 30; ++i)
        processor.prepareToPlay (hostRates[i % 3], 512);
    stop = true;
    editor.join();

    const auto finalPoints = [] (Processor& p)
    {
        p.setEqPoint (0, { 0.0f, 0.3f });
        p.setEqPoint (1, { 1.0f, 0.6f });
    };
    finalPoints (processor);
    Processor reference;
    reference.prepareToPlay (hostRates[29 % 3], 512);
    finalPoints (reference);
    EXPECT_TRUE (equaliserSnapshot (*processor.engine) == equaliserSnapshot (*reference.engine));
}
} // namespace
