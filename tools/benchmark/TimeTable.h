#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

// Shows the runs on the console like the default reporter and keeps the median and the best
// (smallest) time per iteration of every benchmark and arguments, real and CPU, for the ratio
// tables printed after all runs.
class TimeTable : public benchmark::ConsoleReporter
{
public:
    struct Times
    {
        double median = 0.0; // microseconds of real time
        double best = 0.0;
        double cpuMedian = 0.0; // microseconds of the thread's CPU time
        double cpuBest = 0.0;
    };

    void ReportRuns (const std::vector<Run>& runs) override;

    std::optional<Times> find (const std::string& benchmarkName, long argument) const;

    // arguments as Google Benchmark names them, e.g. "48000/512/1"
    std::optional<Times> find (const std::string& benchmarkName, const std::string& arguments) const;

private:
    std::map<std::pair<std::string, std::string>, Times> times;
};

// Settings every benchmark of this tool shares: microseconds and a "best" statistic.
void applyCommonSettings (benchmark::internal::Benchmark* benchmark);

// "1.23" style ratio, or "n/a" when a time is missing.
std::string formatRatio (const std::optional<TimeTable::Times>& numerator,
                         const std::optional<TimeTable::Times>& denominator, bool useBest);
