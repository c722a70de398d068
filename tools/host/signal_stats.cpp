/*
 * Computes the mean and RMS of samples from running double sums, and the decibel ratio of two such
 * values.
 */
#include "tools/host/signal_stats.h"

#include <algorithm>
#include <cmath>

namespace host {

SignalStats StatsSums::stats () const
{
	if (count == 0)
		return {};
	const auto n = static_cast<double> (count);
	// For the samples 1 and -1, sum is 0 and squares is 2, which gives dc 0 and rms 1.
	return {sum / n, std::sqrt (squares / n)};
}

SignalStats statsOf (const std::vector<float>& samples, std::size_t begin, std::size_t end)
{
	StatsSums sums;
	// end is clamped to the vector's size, and a begin at or past end adds nothing, which yields
	// zeros.
	for (std::size_t i = begin; i < std::min (end, samples.size ()); ++i)
		sums.add (samples[i]);
	return sums.stats ();
}

SignalStats statsOf (const std::vector<float>& samples)
{
	return statsOf (samples, 0, samples.size ());
}

double decibelsRelative (double value, double reference)
{
	// The 1e-30 floor turns a zero value into -600 dB against a reference of 1 instead of minus
	// infinity.
	return 20. * std::log10 (std::max (std::fabs (value), 1e-30) / std::fabs (reference));
}

} // namespace host
