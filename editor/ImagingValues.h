#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

class AmplioraProAudioProcessor;

// What one frame of the imaging display shows, read from the processor's display values.
struct ImagingValues
{
    float clipped = 0.0f;
    std::array<float, 4> stereo{}; // left level, right level, bass, fizz
    float ticker = 0.0f;
    float monoExpand = 0.0f;
};

// Reads this frame's values, then decays what was read: the peaks by 0.93, the clip level by
// 0.1 (not below 0), the transient meters to 0. The audio thread raises them again while the
// signal stays up. algorithmValue is the raw "parAlgo" value; the third algorithm ("Mono
// Split") widens by up to twice the width above neutral. Render thread.
ImagingValues takeImagingValues (AmplioraProAudioProcessor& processor,
                                 const std::atomic<float>& algorithmValue, juce::uint32 frameCount) noexcept;
