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

/** The running sums behind SignalStats, fed one sample at a time. */
struct StatsSums
{
	double sum = 0.;
	double squares = 0.;
	std::size_t count = 0;

	void add (float sample)
	{
		sum += sample;
		squares += static_cast<double> (sample) * sample;
		++count;
	}
	/** Zeros when nothing was added. */
	SignalStats stats () const;
};

/** Over samples [begin, end); zeros for an empty stretch. */
SignalStats statsOf (const std::vector<float>& samples, std::size_t begin, std::size_t end);
SignalStats statsOf (const std::vector<float>& samples);

/** 20 log10 (|value| / reference); very low for a zero value. */
double decibelsRelative (double value, double reference);

} // namespace host
