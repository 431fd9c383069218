#pragma once

// The per-bin loops of a spectral frame, free of the engine so that each can be run and compared
// on its own. The scalar kernels are the reference; the vector kernels perform the same operations
// in the same order per bin (no fused multiply-add), so they match it bit for bit, except for the
// stereo algorithms' sine (a polynomial within 2 ulp of the library's) and the order in which the
// sizzle meter adds its bins up.
namespace SpectralKernels
{
// Magnitudes of both channels, their sum's ratio to the previous frame's, and the calm counts.
struct Analysis
{
    const float* frame[2]; // spectra in the forward transform's layout
    float* mag[2];
    float* ratio;   // receives the ratio (the engine's sumMag)
    float* prevSum; // previous sums in, this frame's sums out
    int* calmCount;
    int bins;
    float eps;
};

struct Stereo
{
    float* left; // magnitudes, changed in place
    float* right;
    const int* calmCount;
    int bins;
    int algorithm;
    float width;
};

struct Synthesis
{
    float* frame; // receives the output spectrum
    const float* norm;
    const float* mag;
    const int* calmCount;
    const float* punchCurve;
    const float* sizzleCurve;
    const float* eqTable; // read only while effectOn
    const float* eqIndex;
    int firstBin;
    int endBin;
    int bins;
    bool effectOn;
    float punchAmount; // punch − 1 while the effect is on, else 0
    float sizzleAmount;
    float scale;
    float gain;
    int punchTopBin;
    int sizzleLoBin;
    int sizzleHiBin;
};

struct MeterSums
{
    float punch = 0.0f;
    float sizzle = 0.0f;
};

constexpr int numDisplayPoints = 512;

// Constants of the loops, shared by the scalar and the vector kernels.
constexpr float calmRatioLimit = 1.5f;      // a larger growth of the magnitude sum is a transient
constexpr float normalisationOffset = 1e-12f;
constexpr float maxBalance = 0.99999899f;   // keeps the stereo algorithms' sine above 0
constexpr float halfPi = 1.5707964f;
constexpr float pi = 3.1415927f;
constexpr float widenDepth = 3.75f;         // "Ampliora Pro": factor 4.75 at width 2
constexpr float monoSplitSlope = 0.041666668f; // "Mono Split": ramp over bins 8 to 32
constexpr float monoSplitOffset = 0.33333334f;
constexpr float displayStep = 1.0f / (float) numDisplayPoints;
constexpr float displaySpan = 20000.0f;     // display axis f = 40 + 20000 x^4 Hz
constexpr float displayBottom = 40.0f;

struct Kernels
{
    void (*analyse) (const Analysis&) noexcept;
    void (*normalise) (const float* frame, float* norm, const float* mag, int firstBin, int endBin,
                       int bins) noexcept;
    void (*applyStereo) (const Stereo&) noexcept;
    MeterSums (*synthesise) (const Synthesis&) noexcept;

    // One channel's share of the display spectrum: for each of the 512 points on the axis
    // f = 40 + 20000 x^4 Hz, the squared output values of its two neighbouring bins weighted by
    // (1 − t)² and t². Points at or above the end of the half spectrum get 0, and the upper
    // neighbour counts only while it lies inside.
    void (*displayPoints) (const float* frame, int bins, float binsPerHz, float* points) noexcept;
};

enum class Kind
{
    scalar,
    sse2,
    avx2
};

bool isAvailable (Kind kind) noexcept;

// The kernels of that kind, or the scalar ones where it is not available.
const Kernels& kernels (Kind kind) noexcept;

// The widest kernels this CPU runs, chosen once. The first call must not be on the audio thread.
const Kernels& fastest() noexcept;

// The reference loops over a range of bins; the vector kernels finish ranges with them.
namespace scalar
{
void analyse (const Analysis& a, int firstBin, int endBin) noexcept;
void normalise (const float* frame, float* norm, const float* mag, int firstBin, int endBin, int bins) noexcept;
void applyStereo (const Stereo& s, int firstBin, int endBin) noexcept;
MeterSums synthesise (const Synthesis& s, int firstBin, int endBin, MeterSums sums) noexcept;
void displayPoints (const float* frame, int bins, float binsPerHz, float* points, int firstPoint,
                    int endPoint) noexcept;
} // namespace scalar

namespace vector
{
const Kernels* sse2() noexcept; // null where not built
const Kernels* avx2() noexcept;
} // namespace vector
} // namespace SpectralKernels
