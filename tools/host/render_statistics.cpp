#include "tools/host/render_statistics.h"

namespace host {

RenderStatistics::RenderStatistics (std::size_t channels, std::size_t totalFrames, std::size_t settledFrames)
: inputSums (channels), outputSums (channels), settledSums (channels),
  settledStart (totalFrames > settledFrames ? totalFrames - settledFrames : 0)
{
}

void RenderStatistics::add (std::vector<StatsSums>& sums, const float* interleaved, std::size_t count)
{
	// Channel by channel, on a local copy that stays in registers: the sums
	// still take the samples of each channel in order.
	const std::size_t channelCount = sums.size ();
	for (std::size_t c = 0; c < channelCount; ++c)
	{
		StatsSums channel = sums[c];
		for (std::size_t frame = 0; frame < count; ++frame)
			channel.add (interleaved[frame * channelCount + c]);
		sums[c] = channel;
	}
}

void RenderStatistics::addInput (const float* interleaved, std::size_t count)
{
	add (inputSums, interleaved, count);
}

void RenderStatistics::addOutput (const float* interleaved, std::size_t count)
{
	add (outputSums, interleaved, count);
	const std::size_t end = outputFrames + count;
	if (end > settledStart)
	{
		const std::size_t skipped = outputFrames < settledStart ? settledStart - outputFrames : 0;
		add (settledSums, interleaved + skipped * settledSums.size (), count - skipped);
	}
	outputFrames = end;
}

} // namespace host
