#include "tools/host/signal_stats.h"

#include <algorithm>
#include <cmath>

namespace host {

SignalStats statsOf (const std::vector<float>& samples, std::size_t begin, std::size_t end)
{
	end = std::min (end, samples.size ());
	if (begin >= end)
		return {};
	double sum = 0.;
	double squares = 0.;
	for (std::size_t i = begin; i < end; ++i)
	{
		sum += samples[i];
		squares += static_cast<double> (samples[i]) * samples[i];
	}
	const auto count = static_cast<double> (end - begin);
	return {sum / count, std::sqrt (squares / count)};
}

SignalStats statsOf (const std::vector<float>& samples)
{
	return statsOf (samples, 0, samples.size ());
}

double decibelsRelative (double value, double reference)
{
	return 20. * std::log10 (std::max (std::fabs (value), 1e-30) / std::fabs (reference));
}

} // namespace host
