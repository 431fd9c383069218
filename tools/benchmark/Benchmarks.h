#pragma once

#include "tools/benchmark/TimeTable.h"

// Each group registers its benchmarks before the run and prints its ratio table after it.

// FFTW's r2c transform alone, one per iteration, by frame size: the unit of the per-hop figures.
inline constexpr const char* fftwRealForwardName = "FftwRealForward";
void registerTransformBenchmarks();
void printTransformFigures (const TimeTable& table);

void registerEngineBenchmarks();
void printEngineFigures (const TimeTable& table);

// Runs on its own (block times while the equaliser is rebuilt on other threads) and prints.
void printEqualiserLoadFigures();

// Needs an X display with OpenGL; the caller registers these only when one is reachable.
void registerDisplayBenchmarks();
void printDisplayFigures (const TimeTable& table);
void closeDisplayBenchmarks();
