#pragma once

#include <cstddef>
#include <vector>

namespace host {

/** Mean (the DC offset) and root mean square of a stretch of samples, in full-scale units. */
struct SignalStats
{
	double dc = 0.;
	double rms = 0.;
};

/** Over samples [begin, end); zeros for an empty stretch. */
SignalStats statsOf (const std::vector<float>& samples, std::size_t begin, std::size_t end);
SignalStats statsOf (const std::vector<float>& samples);

/** 20 log10 (|value| / reference); very low for a zero value. */
double decibelsRelative (double value, double reference);

} // namespace host
