/*
 * Streams a source through a plug-in instance block by block. render reads a stretch of frames
 * into one interleaved buffer. A BlockRunner then handles each block of that stretch: it copies
 * the block into the process buffers' stereo input, queues the parameter changes that fall inside
 * it, calls process and copies the output back in place. After that the stretch goes to the
 * statistics, the sink and the progress callback. Each change's frame is computed once in the
 * runner's constructor, so a block only compares frame numbers. The clip overload wraps an
 * AudioClip in a source and a sink and drops the error text.
 */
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
/** Frames read and written at a time, at least: files move in stretches of
    several small blocks, which saves system calls. */
constexpr std::size_t kTransferFrames = 8192;

std::size_t frameOf (const ParameterChange& change, double sampleRate)
{
	// Negative times clamp to frame 0, and the result is rounded to the nearest frame: 0.0001 s at
	// 48000 Hz is 4.8, which gives frame 5.
	return static_cast<std::size_t> (std::llround (std::max (0., change.seconds) * sampleRate));
}

/** One block through the processor, in place in interleaved frames; owns the process buffers. */
class BlockRunner
{
public:
	// Every bus on both sides gets two channels of blockSize samples, whatever the instance's bus
	// layout. Only bus 0 is filled and read.
	BlockRunner (PluginInstance& instance, const std::vector<ParameterChange>& changes, double sampleRate,
	             std::size_t channels, int32 blockSize)
	: instance (instance), changes (changes), channels (channels),
	  buffers (std::vector<int32> (static_cast<size_t> (instance.busCount (kInput)), kStereo),
	           std::vector<int32> (static_cast<size_t> (instance.busCount (kOutput)), kStereo), blockSize)
	{
		// Replaces the buffers' default of kRealtime with offline processing.
		buffers.data ().processMode = kOffline;
		// The same queue object stays attached for every process call; queueChanges empties and
		// refills it before each block.
		buffers.setParameterChanges (queues);
		for (const auto& change : changes)
			changeFrames.push_back (frameOf (change, sampleRate));
	}

	/** Processes count frames starting at frame start of the file, in place. */
	void run (float* interleaved, std::size_t start, int32 count)
	{
		buffers.setNumSamples (count);
		for (int32 c = 0; c < kStereo; ++c)
		{
			// For a mono source, channels - 1 is 0, so both input channels read the same samples.
			const std::size_t source = std::min (static_cast<std::size_t> (c), channels - 1);
			float* samples = buffers.input (0, c);
			for (int32 i = 0; i < count; ++i)
				samples[i] = interleaved[static_cast<std::size_t> (i) * channels + source];
		}
		queueChanges (start, count);
		instance.processor ().process (buffers.data ());
		// Only the source's channel count is copied back, so a mono render keeps the left output
		// and drops the right.
		for (std::size_t c = 0; c < channels; ++c)
		{
			const float* samples = buffers.output (0, static_cast<int32> (c));
			for (int32 i = 0; i < count; ++i)
				interleaved[static_cast<std::size_t> (i) * channels + c] = samples[i];
		}
	}

private:
	void queueChanges (std::size_t start, int32 count)
	{
		queues->clear ();
		for (std::size_t i = 0; i < changes.size (); ++i)
		{
			const std::size_t frame = changeFrames[i];
			// The window is half-open. With start 512 and count 256, frame 767 goes in at offset
			// 255, while frame 768 waits for the next block. Frames at or past the file's end
			// never match any block.
			if (frame < start || frame >= start + static_cast<std::size_t> (count))
				continue;
			// Two changes to one id at one frame leave only the later value, because the queue
			// keeps one point per offset.
			queues->add (changes[i].id, changes[i].value, static_cast<int32> (frame - start));
			// The controller sees the value when its block is processed, not at the offset within
			// that block.
			instance.controller ().setParamNormalized (changes[i].id, changes[i].value);
		}
	}

	PluginInstance& instance;
	// A reference to the caller's vector; it must outlive the runner, which lives only inside
	// render.
	const std::vector<ParameterChange>& changes;
	// Parallel to changes: entry i is the frame of changes[i].
	std::vector<std::size_t> changeFrames;
	const std::size_t channels;
	hostkit::ProcessBuffers buffers;
	IPtr<hostkit::ParameterChanges> queues = owned (new hostkit::ParameterChanges);
};

} // namespace

bool render (PluginInstance& instance, FrameSource& input, FrameSink* output,
             const std::vector<ParameterChange>& changes, int32 blockSize, const RenderObservers& observers,
             std::string& error)
{
	const std::size_t frames = input.frames ();
	const std::size_t channels = input.channels ();
	const auto block = static_cast<std::size_t> (blockSize);
	// The largest multiple of the block size not above kTransferFrames, but at least one block.
	// Block 512 gives 8192, 3000 gives 6000, and 10000 gives 10000. Block boundaries therefore
	// fall on the same frames as in one unbroken run.
	const std::size_t transfer = std::max (block, kTransferFrames / block * block);
	BlockRunner runner (instance, changes, input.sampleRate (), channels, blockSize);
	std::vector<float> interleaved (transfer * channels);

	for (std::size_t start = 0; start < frames; start += transfer)
	{
		// The last stretch may be short, and then its last block is short too.
		const std::size_t count = std::min (frames - start, transfer);
		if (!input.read (interleaved.data (), count, error))
			return false;
		if (observers.statistics)
			observers.statistics->addInput (interleaved.data (), count);
		for (std::size_t offset = 0; offset < count; offset += block)
			runner.run (interleaved.data () + offset * channels, start + offset,
			            static_cast<int32> (std::min (count - offset, block)));
		if (observers.statistics)
			observers.statistics->addOutput (interleaved.data (), count);
		if (output && !output->write (interleaved.data (), count, error))
			return false;
		if (observers.progress)
			observers.progress (static_cast<double> (start + count) / static_cast<double> (frames));
	}
	return true;
}

AudioClip render (PluginInstance& instance, const AudioClip& input, const std::vector<ParameterChange>& changes,
                  int32 blockSize)
{
	ClipSource source (input);
	ClipSink sink (input.sampleRate, input.channels.size ());
	std::string error;
	// The error text is discarded. After a failure, the returned clip holds only what reached the
	// sink.
	render (instance, source, &sink, changes, blockSize, {}, error);
	return sink.clip ();
}

} // namespace host
