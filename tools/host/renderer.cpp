#include "tools/host/renderer.h"

#include "tools/hostkit/parameter_changes.h"
#include "tools/hostkit/process_buffers.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host {

namespace {

constexpr int32 kStereo = 2;

std::size_t frameOf (const ParameterChange& change, double sampleRate)
{
	return static_cast<std::size_t> (std::llround (std::max (0., change.seconds) * sampleRate));
}

} // namespace

AudioClip render (PluginInstance& instance, const AudioClip& input, const std::vector<ParameterChange>& changes,
                  int32 blockSize, const ProgressFunction& progress)
{
	const std::size_t frames = input.frames ();
	const std::size_t channels = input.channels.size ();
	hostkit::ProcessBuffers buffers (std::vector<int32> (static_cast<size_t> (instance.busCount (kInput)), kStereo),
	                                 std::vector<int32> (static_cast<size_t> (instance.busCount (kOutput)), kStereo),
	                                 blockSize);
	buffers.data ().processMode = kOffline;
	auto queues = owned (new hostkit::ParameterChanges);
	buffers.setParameterChanges (queues);

	AudioClip output;
	output.sampleRate = input.sampleRate;
	output.channels.assign (channels, std::vector<float> (frames));

	for (std::size_t start = 0; start < frames; start += static_cast<std::size_t> (blockSize))
	{
		const auto count = static_cast<int32> (std::min (frames - start, static_cast<std::size_t> (blockSize)));
		buffers.setNumSamples (count);
		for (int32 c = 0; c < kStereo; ++c)
		{
			const auto& source = input.channels[std::min (static_cast<std::size_t> (c), channels - 1)];
			std::copy_n (source.begin () + static_cast<std::ptrdiff_t> (start), count, buffers.input (0, c));
		}

		queues->clear ();
		for (const auto& change : changes)
		{
			const std::size_t frame = frameOf (change, input.sampleRate);
			if (frame < start || frame >= start + static_cast<std::size_t> (count))
				continue;
			queues->add (change.id, change.value, static_cast<int32> (frame - start));
			instance.controller ().setParamNormalized (change.id, change.value);
		}

		instance.processor ().process (buffers.data ());

		for (std::size_t c = 0; c < channels; ++c)
			std::copy_n (buffers.output (0, static_cast<int32> (c)), count,
			             output.channels[c].begin () + static_cast<std::ptrdiff_t> (start));
		if (progress)
			progress (static_cast<double> (start + static_cast<std::size_t> (count)) / static_cast<double> (frames));
	}
	return output;
}

} // namespace host
