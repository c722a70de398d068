#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

/**
 * Declares that the benchmark named measured is to be compared with the one
 * named reference (full names, e.g. "EngineFilter/512"): the closing table
 * shows measured time / reference time beside the target. A target of 0
 * states none. Call before the benchmarks run (e.g. from a static initialiser).
 */
void declareRatio (const std::string& measured, const std::string& reference, double target);

/**
 * Console output as usual, and after the last run the table of the declared
 * ratios. Returns the number of ratios above their target.
 */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns (const std::vector<Run>& runs) override;
	int printRatios () const;

private:
	struct Timing
	{
		std::string name;
		double nanoseconds;
	};
	std::vector<Timing> timings;
};
