#include "tools/benchmark/Benchmarks.h"

// Whole-frame and processBlock figures: one frame of the engine (both channels, all steps)
// against four FFTW real transforms of the same N, and processBlock throughput as a multiple
// of real time. Registered and printed from here once the engine's measurements are in place.
void registerEngineBenchmarks() {}

void printEngineFigures (const TimeTable&) {}
