// Process calls that hosts make beside ordinary blocks, through the built
// bundle: parameter flushes of 0 samples, and blocks a host should not send
// but may (null channel pointers, negative counts, bad samples).

#include "built_bundle.h"

#include "tools/host/plugin_instance.h"
#include "tools/hostkit/process_buffers.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;
using entry_test::BuiltBundle;

namespace {

constexpr int32 kBlock = 512;
constexpr float kSentinel = -7.25f;

/** One started instance of the bundle's processor with stereo buffers of its own. */
struct Running
{
	explicit Running (host::PluginModule& module)
	{
		std::string error;
		instance = host::PluginInstance::create (module.factory (), error);
		EXPECT_TRUE (instance) << error;
		if (instance)
		{
			EXPECT_TRUE (instance->start (48000., kBlock, error)) << error;
		}
	}
	~Running ()
	{
		if (instance)
			instance->stop ();
	}

	/** A block of a tone over DC on both channels, on a running clock. */
	tresult runBlock ()
	{
		for (int32 channel = 0; channel < 2; ++channel)
			for (int32 k = 0; k < kBlock; ++k)
				audio.input (0, channel)[k] =
				        0.3f + 0.4f * static_cast<float> (std::sin (0.01 * (clock + k) * (channel + 1)));
		clock += kBlock;
		return instance->processor ().process (audio.data ());
	}

	void fillOutputs (float value)
	{
		for (int32 channel = 0; channel < 2; ++channel)
			std::fill (audio.output (0, channel), audio.output (0, channel) + kBlock, value);
	}

	bool outputsAre (float value)
	{
		for (int32 channel = 0; channel < 2; ++channel)
			for (int32 k = 0; k < kBlock; ++k)
				if (audio.output (0, channel)[k] != value)
					return false;
		return true;
	}

	bool outputsFinite ()
	{
		for (int32 channel = 0; channel < 2; ++channel)
			for (int32 k = 0; k < kBlock; ++k)
				if (!std::isfinite (audio.output (0, channel)[k]))
					return false;
		return true;
	}

	bool sameOutputs (Running& other)
	{
		for (int32 channel = 0; channel < 2; ++channel)
			if (std::memcmp (audio.output (0, channel), other.audio.output (0, channel), kBlock * sizeof (float)) != 0)
				return false;
		return true;
	}

	std::unique_ptr<host::PluginInstance> instance;
	hostkit::ProcessBuffers audio {{2, 2}, {2}, kBlock};
	long long clock = 0;
};

/** A copy of data whose buses and main channel pointer arrays the caller may change freely. */
struct ReshapedData
{
	explicit ReshapedData (ProcessData& original) : data (original)
	{
		inputs[0] = original.inputs[0];
		inputs[1] = original.inputs[1];
		outputs[0] = original.outputs[0];
		for (int32 channel = 0; channel < 2; ++channel)
		{
			inputPointers[channel] = original.inputs[0].channelBuffers32[channel];
			outputPointers[channel] = original.outputs[0].channelBuffers32[channel];
		}
		inputs[0].channelBuffers32 = inputPointers;
		outputs[0].channelBuffers32 = outputPointers;
		data.inputs = inputs;
		data.outputs = outputs;
	}

	ProcessData data;
	AudioBusBuffers inputs[2];
	AudioBusBuffers outputs[1];
	float* inputPointers[2];
	float* outputPointers[2];
};

} // namespace

/** A flush of 0 samples with one input channel, between stereo blocks: the
    next stereo block starts from rest, as a fresh instance's first block does. */
TEST_F (BuiltBundle, AZeroSampleCallPassesANewChannelCountOn)
{
	Running flushed (*module), fresh (*module);
	ASSERT_TRUE (flushed.instance && fresh.instance);
	for (int block = 0; block < 3; ++block)
		flushed.runBlock ();

	ReshapedData flush (flushed.audio.data ());
	flush.data.numSamples = 0;
	flush.inputs[0].numChannels = 1;
	flushed.fillOutputs (kSentinel);
	EXPECT_EQ (flushed.instance->processor ().process (flush.data), kResultOk);
	EXPECT_TRUE (flushed.outputsAre (kSentinel)) << "a flush writes no sample";

	flushed.runBlock ();
	fresh.clock = flushed.clock - kBlock;
	fresh.runBlock ();
	EXPECT_TRUE (flushed.sameOutputs (fresh));
}

/** Blocks that must touch no buffer, or must not silence the instance: the
    calls answer kResultOk and the next ordinary block has finite output. */
TEST_F (BuiltBundle, OddProcessCallsLeaveTheInstanceRunning)
{
	struct Case
	{
		const char* what;
		void (*shape) (ReshapedData&);
		bool touchesNoOutput;
	};
	const Case cases[] = {
	    {"null input channel pointer", [] (ReshapedData& r) { r.inputPointers[1] = nullptr; }, true},
	    {"null output channel pointer", [] (ReshapedData& r) { r.outputPointers[0] = nullptr; }, true},
	    {"negative sample count", [] (ReshapedData& r) { r.data.numSamples = -512; }, true},
	    {"0 samples, no buffers",
	     [] (ReshapedData& r) {
		     r.data.numSamples = 0;
		     r.inputs[0].channelBuffers32 = nullptr;
		     r.outputs[0].channelBuffers32 = nullptr;
	     },
	     true},
	    {"NaN sample", [] (ReshapedData& r) { r.inputPointers[0][100] = std::numeric_limits<float>::quiet_NaN (); },
	     false},
	    {"infinite sample", [] (ReshapedData& r) { r.inputPointers[1][0] = std::numeric_limits<float>::infinity (); },
	     false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		Running running (*module);
		ASSERT_TRUE (running.instance);
		running.runBlock ();
		ReshapedData odd (running.audio.data ());
		c.shape (odd);
		running.fillOutputs (kSentinel);
		EXPECT_EQ (running.instance->processor ().process (odd.data), kResultOk);
		if (c.touchesNoOutput)
		{
			EXPECT_TRUE (running.outputsAre (kSentinel));
		}

		running.runBlock ();
		EXPECT_TRUE (running.outputsFinite ());
		EXPECT_FALSE (running.outputsAre (0.f)) << "not silenced";
	}
}
