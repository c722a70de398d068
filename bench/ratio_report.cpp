/*
 * Collects each benchmark's real time per iteration while the console output goes on as usual.
 * When printRatios is called after the runs, it prints measured / reference for every declared
 * pair and counts those above a positive target. Declarations go into a vector created on first
 * use, so static initialisers in any file can add to it before main.
 */
#include "ratio_report.h"

#include <cstdio>

namespace {

struct DeclaredRatio
{
	std::string measured;
	std::string reference;
	double target;
};

std::vector<DeclaredRatio>& declaredRatios ()
{
	static std::vector<DeclaredRatio> ratios;
	return ratios;
}

} // namespace

void declareRatio (const std::string& measured, const std::string& reference, double target)
{
	declaredRatios ().push_back ({measured, reference, target});
}

void RatioReporter::ReportRuns (const std::vector<Run>& runs)
{
	for (const Run& run : runs)
		if (run.run_type == Run::RT_Iteration && !run.error_occurred)
			timings.push_back ({run.benchmark_name (), run.GetAdjustedRealTime () * 1e9 /
			                                                   benchmark::GetTimeUnitMultiplier (run.time_unit)});
	ConsoleReporter::ReportRuns (runs);
}

int RatioReporter::printRatios () const
{
	auto find = [this] (const std::string& name) -> const Timing* {
		for (const Timing& t : timings)
			if (t.name == name)
				return &t;
		return nullptr;
	};
	int overTarget = 0;
	std::printf ("\n%-34s %-34s %8s %8s\n", "measured", "reference", "ratio", "target");
	for (const DeclaredRatio& r : declaredRatios ())
	{
		const Timing* measured = find (r.measured);
		const Timing* reference = find (r.reference);
		if (measured == nullptr || reference == nullptr)
			continue; // filtered out of this run
		const double ratio = measured->nanoseconds / reference->nanoseconds;
		// A target of 0 or below states none, so such a ratio is never counted or marked.
		const bool over = r.target > 0.0 && ratio > r.target;
		overTarget += over ? 1 : 0;
		if (r.target > 0.0)
			std::printf ("%-34s %-34s %8.2f %8.2f%s\n", r.measured.c_str (), r.reference.c_str (), ratio, r.target,
			             over ? "  OVER" : "");
		else
			std::printf ("%-34s %-34s %8.2f %8s\n", r.measured.c_str (), r.reference.c_str (), ratio, "-");
	}
	return overTarget;
}
