#pragma once

#include "tools/host/signal_stats.h"

#include <cstddef>
#include <vector>

namespace host {

/**
 * The figures a render reports per channel, gathered block by block from
 * interleaved frames: DC and RMS of the whole input and output, and the DC
 * of the output's last settledFrames frames (of all of it when it is
 * shorter). Holds only sums, whatever the length.
 */
class RenderStatistics
{
public:
	RenderStatistics (std::size_t channels, std::size_t totalFrames, std::size_t settledFrames);

	void addInput (const float* interleaved, std::size_t count);
	void addOutput (const float* interleaved, std::size_t count);

	std::size_t channels () const { return inputSums.size (); }
	SignalStats input (std::size_t channel) const { return inputSums[channel].stats (); }
	SignalStats output (std::size_t channel) const { return outputSums[channel].stats (); }
	/** Zeros until a frame of the settled stretch was added. */
	SignalStats settled (std::size_t channel) const { return settledSums[channel].stats (); }
	bool hasSettled () const { return !settledSums.empty () && settledSums.front ().count > 0; }

private:
	static void add (std::vector<StatsSums>& sums, const float* interleaved, std::size_t count);

	std::vector<StatsSums> inputSums;
	std::vector<StatsSums> outputSums;
	std::vector<StatsSums> settledSums;
	std::size_t settledStart;
	std::size_t outputFrames = 0;
};

} // namespace host
