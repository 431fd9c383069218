#pragma once

// The engine's per-sample work over a stretch of samples, as tight loops: the "Ampliora 1" input
// stage and the input rings' writes, then the narrowing, waveshaping and dry/wet mix of every
// sample. The recurrences (shape smoothing, on/off fade) stay with the engine, which hands over
// their values per sample. Each sample gets exactly the arithmetic of the engine's reference
// sample path (no fused multiply-add, the branches as per-lane selections), so the results are
// the same bit for bit.
namespace SampleKernels
{
// One stretch in which no ring index wraps: every pointer addresses `count` consecutive samples.
struct Stretch
{
    const float* inLeft; // input samples; may be the same memory as outLeft
    const float* inRight;
    float* ringLeft; // input ring positions of these samples
    float* ringRight;
    const float* wetLeft; // output ring positions read (the processed path)
    const float* wetRight;
    const float* dryLeft; // input ring positions N samples earlier (the dry path)
    const float* dryRight;
    float* outLeft;
    float* outRight;
    const float* shape; // smoothed shape amount of each sample
    const float* wet;   // mix of each sample (its value before the fade step)
    int count;

    bool inputStage;  // algorithm 2 above neutral width
    float sideFactor; // width - 1
    float stageGain;  // (1.45 - 0.3 width) gain
    bool narrow;      // width below neutral
    float direct;     // 0.5 + 0.5 width
    float cross;      // 0.5 - 0.5 width
};

struct Peaks
{
    float left;
    float right;
};

// The loops of a kind: scalar source compiled for the build's target (which the compiler
// vectorises for it), or the same source compiled for AVX2.
struct Kernels
{
    // Writes the input rings first and the outputs after, so input and output may share memory.
    void (*process) (const Stretch&) noexcept;

    // frame[k] = window[k] ring[k]: the windowing of a frame, one run of the ring.
    void (*window) (float* frame, const float* window, const float* ring, int count) noexcept;

    // The overlap-add of a frame into one run of an output ring: added, or written over.
    void (*addWindowed) (float* ring, const float* window, const float* frame, int count) noexcept;
    void (*setWindowed) (float* ring, const float* window, const float* frame, int count) noexcept;

    // The block's edges in the processor: input that is not finite becomes 0 (a mono input feeds
    // both channels), and the output is clamped to [-1, 1] (NaN becomes 0) with its peaks taken.
    void (*sanitise) (float* left, float* right, int count, bool mono) noexcept;
    Peaks (*clamp) (float* left, float* right, int count) noexcept;
};

const Kernels& scalarKernels() noexcept;
const Kernels* avx2Kernels() noexcept; // null where this build or CPU has no AVX2

// The widest ones this CPU runs, chosen once. The first call must not be on the audio thread.
const Kernels& fastest() noexcept;
} // namespace SampleKernels
