/*
 * Builds the plug-in's parameter definitions once and maps parameter values into engine units. The
 * builder lists ten fixed parameters, then sixteen interleaved X/Y equaliser points, then the
 * point count, and asserts that 10 + 32 + 1 = 43 matches numParameters.
 */
#include "engine/ParameterTable.h"

#include <cmath>

namespace ParameterIds
{
juce::String eqX (int pointIndex) { return "eqX" + juce::String (pointIndex); }
juce::String eqY (int pointIndex) { return "eqY" + juce::String (pointIndex); }
} // namespace ParameterIds

namespace
{
std::vector<ParameterDefinition> buildParameterTable()
{
    using K = ParameterKind;
    namespace P = ParameterIds;

    std::vector<ParameterDefinition> table {
        { P::active, "Active", K::unitFloat, 0.0f, 1.0f, 1.0f },
        { P::info, "Information", K::unitFloat, 0.0f, 1.0f, 0.0f },
        { P::stereoWidth, "StereoWidth", K::unitFloat, 0.0f, 1.0f, 0.5f },
        { P::algorithm, "Algorithm", K::integer, 0.0f, 3.0f, 0.0f },
        { P::punch, "Punch", K::unitFloat, 0.0f, 1.0f, 0.5f },
        { P::sizzle, "Sizzle", K::unitFloat, 0.0f, 1.0f, 0.0f },
        { P::shape, "Shape", K::unitFloat, 0.0f, 1.0f, 0.0f },
        { P::gain, "Gain", K::unitFloat, 0.0f, 1.0f, 0.5f },
        { P::eqGain, "EQualiser Gain", K::unitFloat, 0.0f, 1.0f, 5.0f / 11.0f },
        { P::imaging, "Imaging", K::countFloat, 0.0f, 16.0f, 0.0f },
    };

    // Two points span the axis flat at 0 dB; the unused ones rest at the top right.
    for (int i = 0; i < 16; ++i)
    {
        const float x = i == 0 ? 0.0f : 1.0f;
        const float y = i < 2 ? 0.5f : 1.0f;
        // Point i's X lands at index 10 + 2i and its Y at 11 + 2i; the ID doubles as the display
        // name.
        table.push_back ({ P::eqX (i), P::eqX (i), K::eqPoint, 0.0f, 1.0f, x });
        table.push_back ({ P::eqY (i), P::eqY (i), K::eqPoint, 0.0f, 1.0f, y });
    }

    table.push_back ({ P::numEq, P::numEq, K::countFloat, 0.0f, 16.0f, 2.0f });
    jassert ((int) table.size() == numParameters);
    return table;
}
} // namespace

const std::vector<ParameterDefinition>& parameterTable()
{
    // A function-local static is built on first use, thread-safely, and every caller shares this
    // one vector.
    static const std::vector<ParameterDefinition> table = buildParameterTable();
    return table;
}

float convertParameterValue (const juce::String& parameterId, float v) noexcept
{
    namespace P = ParameterIds;

    // The default 0.5 gives 4 · 0.25 = 1.
    if (parameterId == P::gain)
        return 4.0f * v * v;
    if (parameterId == P::stereoWidth)
        return 2.0f * v;
    // The constant is 2 · 2^2.5, so v = 0 gives -1, v = 0.5 gives 1 and v = 1 gives about 10.31.
    if (parameterId == P::punch)
        return (v * v * 11.3137083f) * std::sqrt (v) - 1.0f; // 2 * (2v)^2.5 - 1
    if (parameterId == P::sizzle)
        return 24.0f * v + 1.0f;
    if (parameterId == P::shape)
        return 2.0f * v;
    // The default 5/11 gives 22 · 5/11 + 2 = 12.
    if (parameterId == P::eqGain)
        return 22.0f * v + 2.0f;
    // Active, info, algorithm, imaging, numEq and every equaliser point reach here.
    return v;
}
