// The equaliser curve: a Catmull-Rom spline through the points, sampled into the gain table,
// and the position of every bin in that table.
#include "engine/SpectralStereoEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float log2Of10Over10 = 0.33219281f;
} // namespace

float SpectralStereoEngine::catmullRomAt (const EqualiserPoint* points, int numPoints, float u,
                                          int segment) noexcept
{
    const float p0 = points[std::max (segment - 2, 0)].y;
    const float p1 = points[segment - 1].y;
    const float p2 = points[segment].y;
    const float p3 = points[std::min (segment + 1, numPoints - 1)].y;

    const float c1 = 0.5f * (p2 - p0);
    const float c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const float c3 = 0.5f * (p3 - p0) + 1.5f * (p1 - p2);
    const float y = p1 + u * (c1 + u * (c2 + u * c3));

    return y < 0.0f ? 0.0f : std::min (y, 1.0f);
}

void SpectralStereoEngine::setEqualiserCurve (const EqualiserPoint* points, int numPoints) noexcept
{
    // Read once: prepare may change them on another thread meanwhile, and then requests a
    // rebuild of its own. prepare publishes the geometry before it lowers unityFromBin, so a
    // lowered value read first comes with its geometry.
    int unityFrom = unityFromBin.load();
    const auto geometry = equaliserGeometry.load();
    const int tableSize = geometry.bins;
    const float hzPerBin = geometry.binWidth;

    if (unityFrom < tableSize && unityFromBin.compare_exchange_strong (unityFrom, EqualiserTables::maxBins))
        equaliserTables.resetEntries (unityFrom, tableSize);

    auto& tables = equaliserTables.working();
    const float rangeDb = eqGain;
    const float step = 1.0f / (float) tableSize;
    int t = 0;

    // Fewer than two points keep the curve; the bin positions still follow the frame size.
    for (int j = 1; j < numPoints; ++j)
    {
        const float x0 = points[j - 1].x;
        const float x1 = points[j].x;
        const float inverseWidth = 1.0f / ((1e-7f - x0) + x1);

        // Each segment starts its walk at its own first point.
        for (float pos = x0; pos < x1 + 1e-7f && t != tableSize; pos += step)
        {
            const float u = (pos - x0) * inverseWidth;
            const float v = catmullRomAt (points, numPoints, u, j) - 0.5f;
            tables.gain[(size_t) t++] = std::exp2 (rangeDb * log2Of10Over10 * v);
        }
    }

    const float lastIndex = (float) (tableSize - 1);
    for (int k = 0; k < tableSize; ++k)
    {
        // Frequency above 40 Hz over 20 kHz; a position that is not a number (no usable bin
        // width) counts as the bottom, so the index always lies inside the table.
        const float z = ((float) k - 40.0f / hzPerBin) * (hzPerBin * 0.00005f);
        const float clamped = z > 0.0f ? std::min (z, 1.0f) : 0.0f;
        tables.index[(size_t) k] = std::min (lastIndex * std::sqrt (std::sqrt (clamped)), lastIndex);
    }

    equaliserTables.publish();
}
