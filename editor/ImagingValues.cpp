/*
 * Turns the processor's meter values into one frame of imaging-display values, then decays those
 * meters. Each call both reads and consumes them.
 */
#include "editor/ImagingValues.h"

#include "engine/AmplioraProAudioProcessor.h"

#include <algorithm>

namespace
{
// This is the raw algorithm value that switches on monoExpand.
constexpr int monoSplitAlgorithm = 3;
constexpr float peakDecayPerFrame = 0.93f;
constexpr float clipDecayPerFrame = 0.1f;

// A peak bent so that low levels still show: 1 - (1 - p)^3.
float displayLevel (float peak) noexcept
{
    const float rest = 1.0f - peak;
    // For example, a peak of 0.5 gives rest 0.5, which becomes 1 - 0.125 = 0.875.
    return 1.0f - (rest * rest) * rest;
}
} // namespace

ImagingValues takeImagingValues (AmplioraProAudioProcessor& processor,
                                 const std::atomic<float>& algorithmValue, juce::uint32 frameCount) noexcept
{
    ImagingValues values;
    const float clip = processor.clipLevel;
    const float left = processor.peakLeft;
    const float right = processor.peakRight;

    values.clipped = clip;
    values.stereo = {displayLevel (left), displayLevel (right), processor.punchMeter, processor.sizzleMeter};
    // The ticker advances 0.05 per frame, so it reaches 1.0 at frame 20.
    values.ticker = (float) frameCount * 0.05f;

    const auto algorithm = (int) algorithmValue.load (std::memory_order_relaxed);
    // For example, a width of 0.75 gives 2 × 0.25 = 0.5, and any width at or below 0.5 gives 0.
    values.monoExpand =
        algorithm == monoSplitAlgorithm ? 2.0f * std::max (processor.widthDisplay - 0.5f, 0.0f) : 0.0f;

    // At 0.93 per frame, a peak of 1.0 falls to about 0.48 after 10 frames.
    processor.peakLeft = left * peakDecayPerFrame;
    processor.peakRight = right * peakDecayPerFrame;
    // For example, a clip level of 0.35 becomes 0.25, and 0.05 is floored to 0.
    processor.clipLevel = std::max (clip - clipDecayPerFrame, 0.0f);
    processor.punchMeter = 0.0f;
    processor.sizzleMeter = 0.0f;
    return values;
}
