#pragma once

#include <juce_core/juce_core.h>

// The help text for the control or panel with this component name (case matters); nullptr for
// a name without one.
const char* findInfoText (const juce::String& componentName) noexcept;
