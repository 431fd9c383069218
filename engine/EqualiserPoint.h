#pragma once

// One control point of the equaliser curve. x is the position on the axis
// f = 40 + 20000 * x^4 Hz; y is the level, 0.5 being 0 dB. Which end of y is a boost depends on
// the list that holds the point (the engine's: 1 is full boost; the editor's: 0 is).
struct EqualiserPoint
{
    float x = 0.0f;
    float y = 0.5f;
    bool selected = false;
};

// Orders points by ascending x; used with a stable sort so points of equal x keep their order.
struct EqualiserPointComparator
{
    bool operator() (const EqualiserPoint& a, const EqualiserPoint& b) const noexcept { return a.x < b.x; }
};

constexpr int maxEqualiserPoints = 16;
