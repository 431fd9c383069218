// Where the equaliser is rebuilt while several threads change it: the audio thread builds at
// most once per block and only for changes left to it, whichever thread the host runs each block
// on; the editor's thread and state restores build their own. The suite's name starts with
// "Concurrency", so it runs under ThreadSanitizer too.

#include "engine/AmplioraProAudioProcessor.h"
#include "engine/ParameterTable.h"
#include "support/EqualiserLoads.h"
#include "support/ProcessorHarness.h"
#include "support/ProcessorTestAccess.h"
#include "support/RealtimeProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace
{
using namespace harness;
using realtime_probe::ScopedArm;

constexpr double rate = 96000.0;
constexpr int blockSize = 64;

// One block on the calling thread, as a host's audio callback runs it.
void processOneBlock (Processor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    buffer.clear();
    processor.processBlock (buffer, midi);
}

// True when the published tables are those of the current parameters: an explicit rebuild
// changes nothing. Only while no audio is processed.
bool tablesFollowTheParameters (Processor& processor)
{
    const auto published = equaliserSnapshot (*processor.engine);
    processor.updateEqualiser();
    return published == equaliserSnapshot (*processor.engine);
}

// States restored back to back, on the editor's (message) thread or on another host thread,
// while blocks run on the audio thread, with or without automation of one point level before
// every block. Every restore builds once on its own thread; the blocks build only for the
// automation, at most once each.
TEST (ConcurrencyEqualiserRebuilds, AudioThreadNeverBuildsForAThreadLoadingStates)
{
    const auto states = twoEqualiserStates();
#if defined(__SANITIZE_THREAD__)
    constexpr int loads = 40;
#else
    constexpr int loads = 300;
#endif

    for (const bool onMessageThread : { true, false })
        for (const bool automated : { false, true })
        {
            SCOPED_TRACE (juce::String (onMessageThread ? "loads on the message thread" : "loads on a host thread")
                          + (automated ? ", eqY2 automated" : ", no automation"));
            Processor processor;
            processor.prepareToPlay (rate, blockSize);
            const ProcessorTestAccess rebuilds (processor);
            const auto requesterBefore = rebuilds.requesterRebuilds();

            std::atomic<bool> loading { true };
            int blocks = 0, blocksOverOne = 0;
            std::thread audio (
                [&]
                {
                    auto& level = parameter (processor, "eqY2");
                    juce::AudioBuffer<float> buffer (2, blockSize);
                    const auto runBlock = [&]
                    {
                        if (automated)
                            automate (level, 0.1f + 0.001f * (float) (blocks % 500));
                        const auto before = rebuilds.blockRebuilds();
                        processOneBlock (processor, buffer);
                        blocksOverOne += rebuilds.blockRebuilds() - before > 1 ? 1 : 0;
                        ++blocks;
                    };
                    while (loading.load())
                        runBlock();
                    runBlock(); // nothing else builds now: an automated value is built here at the latest
                });

            const auto load = [&]
            {
                for (int i = 0; i < loads; ++i)
                {
                    const auto& state = states[(size_t) i % 2];
                    processor.setStateInformation (state.getData(), (int) state.getSize());
                }
                loading = false;
            };
            if (onMessageThread)
                load();
            else
                std::thread (load).join();
            audio.join();

            EXPECT_EQ (blocksOverOne, 0);
            EXPECT_EQ (rebuilds.requesterRebuilds() - requesterBefore, (uint32_t) loads);
            if (automated)
                EXPECT_GE (rebuilds.blockRebuilds(), 1u);
            else
                EXPECT_EQ (rebuilds.blockRebuilds(), 0u);
            EXPECT_TRUE (tablesFollowTheParameters (processor));
        }
}

// Blocks taking turns on four host threads, each preceded by automation of all 32 point
// parameters on its own thread (as JUCE's VST3 wrapper applies it), from the very first block:
// every block builds exactly once, nothing builds outside the blocks, nothing allocates on those
// threads and the blocks take no lock.
TEST (ConcurrencyEqualiserRebuilds, BlocksMovingAmongFourThreadsBuildOncePerBlock)
{
    constexpr int threads = 4;
    constexpr int blocks = 64;
    Processor processor;
    processor.prepareToPlay (rate, blockSize);
    const ProcessorTestAccess rebuilds (processor);
    const auto requesterBefore = rebuilds.requesterRebuilds();

    const auto points = pointParameters (processor);
    std::array<juce::AudioBuffer<float>, threads> buffers;
    for (auto& buffer : buffers)
        buffer.setSize (2, blockSize);

    std::array<int, blocks> built {};
    std::array<long, threads> allocations {}, locks {};
    const auto runBlock = [&] (int self, int block)
    {
        const auto before = rebuilds.blockRebuilds();
        {
            // JUCE's own listener calls take locks; the requests themselves allocate nothing.
            const ScopedArm arm;
            automatePoints (points, block);
            allocations[(size_t) self] += arm.counts().allocations;
        }
        {
            const ScopedArm arm;
            processOneBlock (processor, buffers[(size_t) self]);
            allocations[(size_t) self] += arm.counts().allocations;
            locks[(size_t) self] += arm.counts().locks;
        }
        built[(size_t) block] = (int) (rebuilds.blockRebuilds() - before);
    };
    runBlocksInTurn (threads, blocks, runBlock);

    for (int block = 0; block < blocks; ++block)
        EXPECT_EQ (built[(size_t) block], 1) << "block " << block;
    EXPECT_EQ (rebuilds.requesterRebuilds(), requesterBefore);
    for (int t = 0; t < threads; ++t)
    {
        EXPECT_EQ (allocations[(size_t) t], 0) << "thread " << t;
        EXPECT_EQ (locks[(size_t) t], 0) << "thread " << t;
    }
    EXPECT_TRUE (tablesFollowTheParameters (processor));
}

// The editor's thread and a block on the audio thread build at the same moment, round after
// round: after one more block the tables hold both new levels (a block that finds another
// rebuild under way leaves its request to the next block, never drops it).
TEST (ConcurrencyEqualiserRebuilds, SimultaneousRebuildsNeverLoseAChange)
{
    Processor processor, reference;
    processor.prepareToPlay (rate, blockSize);
    reference.prepareToPlay (rate, blockSize);
#if defined(__SANITIZE_THREAD__)
    constexpr int rounds = 60;
#else
    constexpr int rounds = 300;
#endif
    std::atomic<int> go { -1 };
    std::atomic<int> edited { -1 };
    std::atomic<int> done { -1 };

    const auto levelFor = [] (int round, int point)
    { return 0.1f + 0.08f * (float) ((round * 7 + point * 3) % 11); };

    std::thread audio (
        [&]
        {
            auto& level = parameter (processor, "eqY1");
            juce::AudioBuffer<float> buffer (2, blockSize);
            for (int round = 0; round < rounds; ++round)
            {
                while (go.load() != round)
                    std::this_thread::yield();
                automate (level, levelFor (round, 1));
                processOneBlock (processor, buffer);
                while (edited.load() != round)
                    std::this_thread::yield();
                processOneBlock (processor, buffer);
                done = round;
            }
        });

    int mismatches = 0;
    for (int round = 0; round < rounds; ++round)
    {
        go = round;
        processor.setParameterValue ("eqY0", levelFor (round, 0)); // this test's thread is the editor's
        edited = round;
        while (done.load() != round)
            std::this_thread::yield();

        reference.setParameterValue ("eqY0", levelFor (round, 0));
        reference.setParameterValue ("eqY1", levelFor (round, 1));
        if (! (equaliserSnapshot (*processor.engine) == equaliserSnapshot (*reference.engine)))
            ++mismatches;
    }
    audio.join();
    EXPECT_EQ (mismatches, 0);
}
} // namespace
