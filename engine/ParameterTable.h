#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The plug-in's parameter set, declared once. The processor creates its parameters from this
// table, the state code walks the parameters it created, and the editor names its controls
// with these IDs.
namespace ParameterIds
{
inline const juce::String active { "parActive" };
inline const juce::String info { "parInfo" };
inline const juce::String stereoWidth { "parStereoWidth" };
inline const juce::String algorithm { "parAlgo" };
inline const juce::String punch { "parPunch" };
inline const juce::String sizzle { "parSizzle" };
inline const juce::String shape { "parShape" };
inline const juce::String gain { "parGain" };
inline const juce::String eqGain { "parEQGain" };
inline const juce::String imaging { "parImaging" };
inline const juce::String numEq { "numEQ" };

// "eqX" / "eqY" followed by the point index without leading zeros.
juce::String eqX (int pointIndex);
juce::String eqY (int pointIndex);
} // namespace ParameterIds

enum class ParameterKind
{
    unitFloat,  // float, 0 to 1
    countFloat, // float, 0 to 16
    integer,    // int, minimum to maximum
    eqPoint     // float, 0 to 1, named by its ID
};

struct ParameterDefinition
{
    juce::String id;
    juce::String name;
    ParameterKind kind;
    float minimum;
    float maximum;
    float defaultValue;
};

constexpr int numParameters = 43;

// The 43 parameters in the processor's index order.
const std::vector<ParameterDefinition>& parameterTable();

// A parameter value (in its own range) in engine units; IDs that need no conversion pass
// their value through unchanged.
float convertParameterValue (const juce::String& parameterId, float value) noexcept;
