#pragma once

// Loads that make the equaliser rebuild while blocks run, shared by the rebuild tests and the
// benchmark that times blocks under them: states with different curves to restore back to back,
// and blocks that move among host threads with every point automated before each one.

#include "engine/AmplioraProAudioProcessor.h"
#include "engine/ParameterTable.h"
#include "support/ProcessorHarness.h"

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace harness
{
// Two states whose curves differ in every point level, to be loaded in turn.
inline std::array<juce::MemoryBlock, 2> twoEqualiserStates()
{
    std::array<juce::MemoryBlock, 2> states;
    for (int which = 0; which < 2; ++which)
    {
        Processor source;
        source.setParameterValue (ParameterIds::numEq, 6.0f);
        for (int i = 0; i < 6; ++i)
        {
            const float level = which == 0 ? 0.2f + 0.1f * (float) i : 0.8f - 0.1f * (float) i;
            source.setEqPoint (i, { (float) i / 5.0f, level });
        }
        source.getStateInformation (states[(size_t) which]);
    }
    return states;
}

// Every point's x and y parameter: the 32 a host may automate.
inline std::vector<juce::RangedAudioParameter*> pointParameters (const Processor& processor)
{
    std::vector<juce::RangedAudioParameter*> points;
    for (int i = 0; i < maxEqualiserPoints; ++i)
    {
        points.push_back (&parameter (processor, ParameterIds::eqX (i)));
        points.push_back (&parameter (processor, ParameterIds::eqY (i)));
    }
    return points;
}

// Automates all of them on the calling thread, with other values for every block.
inline void automatePoints (const std::vector<juce::RangedAudioParameter*>& points, int block)
{
    for (size_t p = 0; p < points.size(); ++p)
        automate (*points[p], 0.05f + 0.9f * (float) ((block * 7 + (int) p * 3) % 31) / 31.0f);
}

// Runs blocks 0 .. blocks - 1 in order, block b on host thread b % threads, as hosts that move a
// plug-in among their audio worker threads do: runBlock (thread, block) runs on that thread.
template <typename RunBlock> void runBlocksInTurn (int threads, int blocks, RunBlock&& runBlock)
{
    std::atomic<int> turn { 0 };
    std::vector<std::thread> hosts;
    for (int t = 0; t < threads; ++t)
        hosts.emplace_back (
            [&, t]
            {
                for (int block = t; block < blocks; block += threads)
                {
                    while (turn.load() != block)
                        std::this_thread::yield();
                    runBlock (t, block);
                    turn = block + 1;
                }
            });
    for (auto& host : hosts)
        host.join();
}
} // namespace harness
