#pragma once

#include "Lettering.h"

namespace artwork
{
// The editor's background picture (1024 x 1248): the face with all lettering, scales, knob
// faces, slider slots and the frames of the three displays.
juce::Image drawFace (const Lettering& lettering);
} // namespace artwork
