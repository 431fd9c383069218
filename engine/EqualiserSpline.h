#pragma once

#include "engine/EqualiserPoint.h"

#include <algorithm>

// The level of the equaliser curve at u (0..1) of the segment from point segment - 1 to point
// segment: a uniform Catmull-Rom spline through the points' y, the neighbours beyond the first
// and last point taken as those points, clamped to 0..1. The engine's gain table and the
// editor's drawn curve both follow it.
inline float equaliserSplineLevel (const EqualiserPoint* points, int numPoints, float u, int segment) noexcept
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
