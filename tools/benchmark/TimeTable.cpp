/*
 * Collects Google Benchmark aggregate results in microseconds, keyed by benchmark function name
 * and argument string, while still printing the usual console report. find hands back only entries
 * that have both a median and a best. formatRatio turns two such entries into a two-decimal ratio.
 * applyCommonSettings adds the "best" statistic whose aggregate rows ReportRuns stores.
 */
#include "tools/benchmark/TimeTable.h"

#include <algorithm>
#include <cstdio>

void TimeTable::ReportRuns (const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns (runs);

    for (const auto& run : runs)
    {
        // Only aggregate rows carry median and best; per-repetition rows and failed runs are
        // skipped.
        if (run.error_occurred || run.run_type != Run::RT_Aggregate)
            continue;

        // operator[] creates a zeroed entry on first sight, so an entry that never receives one of
        // the statistics keeps 0.0 there.
        auto& entry = times[{run.run_name.function_name, run.run_name.args}];
        // Ratio of unit multipliers: for nanoseconds it is 1e6 / 1e9 = 0.001, so 2500 ns per
        // iteration becomes 2.5 us.
        const double toMicroseconds = benchmark::GetTimeUnitMultiplier (benchmark::kMicrosecond) /
                                      benchmark::GetTimeUnitMultiplier (run.time_unit);
        const double real = run.GetAdjustedRealTime() * toMicroseconds;
        const double cpu = run.GetAdjustedCPUTime() * toMicroseconds;
        if (run.aggregate_name == "median")
        {
            entry.median = real;
            entry.cpuMedian = cpu;
        }
        else if (run.aggregate_name == "best")
        {
            entry.best = real;
            entry.cpuBest = cpu;
        }
    }
}

std::optional<TimeTable::Times> TimeTable::find (const std::string& benchmarkName, long argument) const
{
    return find (benchmarkName, std::to_string (argument));
}

std::optional<TimeTable::Times> TimeTable::find (const std::string& benchmarkName,
                                                 const std::string& arguments) const
{
    const auto found = times.find ({benchmarkName, arguments});
    // A zero median or best means that statistic never arrived, or the best lambda saw no values,
    // so the entry counts as missing.
    if (found == times.end() || found->second.median <= 0.0 || found->second.best <= 0.0)
        return std::nullopt;
    return found->second;
}

void applyCommonSettings (benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit (benchmark::kMicrosecond)
        ->ComputeStatistics (
            "best", [] (const std::vector<double>& values)
            { return values.empty() ? 0.0 : *std::min_element (values.begin(), values.end()); });
}

std::string formatRatio (const std::optional<TimeTable::Times>& numerator,
                         const std::optional<TimeTable::Times>& denominator, bool useBest)
{
    if (!numerator || !denominator)
        return "n/a";

    char text[32];
    // For example, a median of 1.5 over 3.0 prints "0.50"; useBest switches both sides to their
    // best times.
    const double ratio =
        useBest ? numerator->best / denominator->best : numerator->median / denominator->median;
    std::snprintf (text, sizeof (text), "%.2f", ratio);
    return text;
}
