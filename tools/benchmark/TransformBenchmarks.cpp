#include "engine/HartleyTransform.h"
#include "tools/benchmark/Benchmarks.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

// One forward and one inverse real transform of the same frame per iteration, for the Hartley
// transform and for FFTW's two real-data interfaces. All work on FFTW-allocated (SIMD-aligned)
// frames of the same random content.
namespace
{
constexpr long frameSizes[] = {2048, 4096, 8192};

const char* const hartleyName = "HartleyForwardInverse";
const char* const fftwRealName = "FftwRealForwardInverse";
const char* const fftwHalfComplexName = "FftwHalfComplexForwardInverse";

class Frame
{
public:
    explicit Frame (int n)
        : size (n)
        , data (fftwf_alloc_real ((size_t) n))
    {
        std::mt19937 generator (7);
        std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
        for (int i = 0; i < size; ++i)
            data[i] = distribution (generator);
    }

    ~Frame() { fftwf_free (data); }

    Frame (const Frame&) = delete;
    Frame& operator= (const Frame&) = delete;

    // A forward and inverse pair returns N times the frame. Every fourth pair the frame is
    // scaled back by the exact power of two 1 / N^4, so values stay finite and no timing sees
    // infinities; the cost is the same for every contender.
    void afterRoundTrip() noexcept
    {
        if ((++roundTrips & 3) != 0)
            return;

        const float scale = std::ldexp (1.0f, -4 * (int) std::lround (std::log2 (size)));
        for (int i = 0; i < size; ++i)
            data[i] *= scale;
    }

    const int size;
    float* const data;

private:
    int roundTrips = 0;
};

void hartleyForwardInverse (benchmark::State& state)
{
    const HartleyTransform transform ((int) state.range (0));
    Frame frame ((int) state.range (0));

    for (auto _ : state)
    {
        transform.forward (frame.data);
        transform.inverse (frame.data);
        frame.afterRoundTrip();
        benchmark::ClobberMemory();
    }

    switch (transform.getKernel())
    {
        case HartleyTransform::Kernel::avx2:
            state.SetLabel ("avx2");
            break;
        case HartleyTransform::Kernel::sse2:
            state.SetLabel ("sse2");
            break;
        case HartleyTransform::Kernel::scalar:
        case HartleyTransform::Kernel::fastest:
            state.SetLabel ("scalar");
            break;
    }
}

// Times FFTW plans made by makePlans (frame, spectrum, forward, inverse), with the frame
// refilled after planning, since FFTW_MEASURE overwrites it.
template <typename Spectrum, typename MakePlans>
void timeFftwRoundTrip (benchmark::State& state, Spectrum* spectrum, MakePlans makePlans)
{
    const int n = (int) state.range (0);
    Frame frame (n);
    fftwf_plan forward, inverse;
    makePlans (n, frame.data, spectrum, forward, inverse);
    Frame content (n);
    std::copy (content.data, content.data + n, frame.data);

    for (auto _ : state)
    {
        fftwf_execute (forward);
        fftwf_execute (inverse);
        frame.afterRoundTrip();
        benchmark::ClobberMemory();
    }

    fftwf_destroy_plan (inverse);
    fftwf_destroy_plan (forward);
    fftwf_free (spectrum);
}

// r2c into a complex half spectrum and c2r back.
void fftwRealForwardInverse (benchmark::State& state)
{
    timeFftwRoundTrip (
        state, fftwf_alloc_complex ((size_t) (state.range (0) / 2 + 1)),
        [] (int n, float* frame, fftwf_complex* spectrum, fftwf_plan& forward, fftwf_plan& inverse)
        {
            forward = fftwf_plan_dft_r2c_1d (n, frame, spectrum, FFTW_MEASURE);
            inverse = fftwf_plan_dft_c2r_1d (n, spectrum, frame, FFTW_MEASURE);
        });
}

// r2c alone (out of place, so the frame stays as it is).
void fftwRealForward (benchmark::State& state)
{
    const int n = (int) state.range (0);
    Frame frame (n);
    fftwf_complex* const spectrum = fftwf_alloc_complex ((size_t) (n / 2 + 1));
    const fftwf_plan forward = fftwf_plan_dft_r2c_1d (n, frame.data, spectrum, FFTW_MEASURE);
    Frame content (n);
    std::copy (content.data, content.data + n, frame.data);

    for (auto _ : state)
    {
        fftwf_execute (forward);
        benchmark::ClobberMemory();
    }

    fftwf_destroy_plan (forward);
    fftwf_free (spectrum);
}

// r2r R2HC into a half-complex spectrum and HC2R back.
void fftwHalfComplexForwardInverse (benchmark::State& state)
{
    timeFftwRoundTrip (state, fftwf_alloc_real ((size_t) state.range (0)),
                       [] (int n, float* frame, float* spectrum, fftwf_plan& forward, fftwf_plan& inverse)
                       {
                           forward = fftwf_plan_r2r_1d (n, frame, spectrum, FFTW_R2HC, FFTW_MEASURE);
                           inverse = fftwf_plan_r2r_1d (n, spectrum, frame, FFTW_HC2R, FFTW_MEASURE);
                       });
}
} // namespace

void registerTransformBenchmarks()
{
    const std::pair<const char*, void (*) (benchmark::State&)> benchmarks[] = {
        {hartleyName, hartleyForwardInverse},
        {fftwRealName, fftwRealForwardInverse},
        {fftwHalfComplexName, fftwHalfComplexForwardInverse},
        {fftwRealForwardName, fftwRealForward},
    };

    for (const auto& [name, function] : benchmarks)
    {
        auto* const benchmark = benchmark::RegisterBenchmark (name, function);
        for (const long n : frameSizes)
            benchmark->Arg (n);
        applyCommonSettings (benchmark);
    }
}

void printTransformFigures (const TimeTable& table)
{
    std::printf ("\nHartley transform forward + inverse against FFTW single precision (FFTW_MEASURE)\n");
    std::printf ("ratio = our time / FFTW time; below 1 is faster. Median and best of the repetitions.\n\n");
    std::printf ("%6s  %12s  %12s  %14s  %16s  %16s\n", "N", "ours (us)", "r2c+c2r (us)", "R2HC+HC2R (us)",
                 "ours/r2c median", "ours/r2c best");

    for (const long n : frameSizes)
    {
        const auto ours = table.find (hartleyName, n);
        const auto real = table.find (fftwRealName, n);
        const auto halfComplex = table.find (fftwHalfComplexName, n);

        std::printf ("%6ld  %12.3f  %12.3f  %14.3f  %16s  %16s\n", n, ours ? ours->median : 0.0,
                     real ? real->median : 0.0, halfComplex ? halfComplex->median : 0.0,
                     formatRatio (ours, real, false).c_str(), formatRatio (ours, real, true).c_str());
    }
}
