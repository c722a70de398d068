#include "ratio_report.h"

#include <benchmark/benchmark.h>

// Runs the benchmarks, then prints the declared ratios. Exits 0 also when a
// ratio is over its target: the table says so, the run is a measurement.
int main (int argc, char** argv)
{
	benchmark::Initialize (&argc, argv);
	if (benchmark::ReportUnrecognizedArguments (argc, argv))
		return 1;
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks (&reporter);
	reporter.printRatios ();
	benchmark::Shutdown ();
	return 0;
}
