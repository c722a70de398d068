// Any sequence of the calls a host makes around audio: set-up with any
// sample rate and sample size, bus arrangements of any channel counts,
// activation, a restored state, and process calls with any bus layout, null
// bus arrays and null channel pointers, any sample count, parameter queues of
// any ids, point counts, offsets and values (NaN and infinities included),
// and any samples (NaN and infinities included). Every channel buffer is its
// own allocation of exactly the block's samples, so that the address
// sanitizer sees any access beyond it.
//
// Properties, after every call:
// - process answers kResultOk; getState writes the bypass flag and mode that
//   the last readable point of each "Bypass" / "Correction Mode" queue gave
//   (a point that is not a number changes nothing), or the last restored
//   state.
// - A block that cannot run (no bus on a side, a null bus array, a null
//   channel pointer on a main bus, no samples) touches no buffer.
// - A block that runs writes only the main output bus's channels: the
//   inputs, the channel pointers past a bus's count and every further
//   output bus keep their samples.
// - A block whose input is finite (and below 1e30 in magnitude, so that no
//   float overflows) gives finite output on every output channel, also right
//   after a block that held NaN or infinities. This holds as long as no block
//   with such large finite samples has run: their filter states may then
//   carry values beyond the float range.
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_values.h"
#include "tests/fuzz/processor_rig.h"
#include "tests/fuzz/uncounted_funknown.h"

#include "source/processor/parameter_ids.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using fuzzvalues::anyDouble;
using fuzzvalues::kInf;
using fuzzvalues::kNaN;
constexpr float kLargeSample = 1e30f;

/** Bits no computation writes: left in every buffer the plug-in must not touch. */
float untouched ()
{
	const uint32_t bits = 0x7fc0dea1u;
	float value;
	std::memcpy (&value, &bits, 4);
	return value;
}

//------------------------------------------------------------------------
// Parameter changes as a host may hand them over: queues that report more
// points than they hold, points that cannot be read, null queues.
class FuzzQueue final : public IParamValueQueue
{
public:
	struct Point
	{
		int32 offset;
		ParamValue value;
	};

	FuzzQueue (ParamID id, std::vector<Point> points, int32 reportedCount, bool readable)
	: id (id), points (std::move (points)), reportedCount (reportedCount), readable (readable)
	{
	}

	ParamID PLUGIN_API getParameterId () override { return id; }
	int32 PLUGIN_API getPointCount () override { return reportedCount; }
	tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, ParamValue& value) override
	{
		if (!readable || index < 0 || index >= static_cast<int32> (points.size ()))
			return kInvalidArgument;
		sampleOffset = points[index].offset;
		value = points[index].value;
		return kResultOk;
	}
	tresult PLUGIN_API addPoint (int32, ParamValue, int32&) override { return kResultFalse; }
	FUZZ_UNCOUNTED_FUNKNOWN (IParamValueQueue)

	ParamID id;
	std::vector<Point> points;
	int32 reportedCount;
	bool readable;
};

class FuzzChanges final : public IParameterChanges
{
public:
	int32 PLUGIN_API getParameterCount () override { return static_cast<int32> (queues.size ()); }
	IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
	{
		if (index < 0 || index >= static_cast<int32> (queues.size ()))
			return nullptr;
		return queues[index].get ();
	}
	IParamValueQueue* PLUGIN_API addParameterData (const ParamID&, int32&) override { return nullptr; }
	FUZZ_UNCOUNTED_FUNKNOWN (IParameterChanges)

	std::vector<std::unique_ptr<FuzzQueue>> queues; ///< null entries stand for null queues
};

std::unique_ptr<FuzzChanges> makeChanges (FuzzedDataProvider& input)
{
	auto changes = std::make_unique<FuzzChanges> ();
	const int queueCount = input.ConsumeIntegralInRange (0, 4);
	for (int q = 0; q < queueCount; ++q)
	{
		if (input.ConsumeIntegralInRange (0, 7) == 7)
		{
			changes->queues.push_back (nullptr);
			continue;
		}
		const ParamID id = input.ConsumeBool () ? input.ConsumeIntegralInRange<ParamID> (0, 1)
		                                        : input.ConsumeIntegral<ParamID> ();
		std::vector<FuzzQueue::Point> points (input.ConsumeIntegralInRange (0, 4));
		for (auto& point : points)
		{
			point.offset = input.ConsumeBool () ? input.ConsumeIntegralInRange (0, 1024)
			                                    : input.ConsumeIntegral<int32> ();
			point.value = anyDouble (input, {0., 0.25, 0.5, 0.5000000001, 0.5000001, 0.75, 1., -0.5, 2.,
			                                 1e300, -0.0, kNaN, kInf, -kInf,
			                                 std::numeric_limits<double>::denorm_min ()});
		}
		int32 reported = static_cast<int32> (points.size ());
		if (input.ConsumeIntegralInRange (0, 7) == 7)
			reported = input.ConsumeIntegralInRange (-2, 6);
		const bool readable = input.ConsumeIntegralInRange (0, 7) != 7;
		changes->queues.push_back (std::make_unique<FuzzQueue> (id, std::move (points), reported, readable));
	}
	return changes;
}

//------------------------------------------------------------------------
// What the processor holds: the bypass flag and mode value that getState writes.
struct Expected
{
	bool bypass = false;
	float mode = 0.f;

	void apply (FuzzChanges& changes)
	{
		for (int32 i = 0; i < changes.getParameterCount (); ++i)
		{
			IParamValueQueue* queue = changes.getParameterData (i);
			if (!queue)
				continue;
			const int32 count = queue->getPointCount ();
			const ParamID id = queue->getParameterId ();
			if ((id != kBypassId && id != kCorrectionModeId) || count <= 0)
				continue;
			int32 offset = 0;
			ParamValue value = 0.;
			if (queue->getPoint (count - 1, offset, value) != kResultOk || std::isnan (value))
				continue;
			if (id == kBypassId)
				bypass = static_cast<float> (value) > 0.5f;
			else
				mode = static_cast<float> (value);
		}
	}
};

//------------------------------------------------------------------------
/** One bus of a block: exactly sized channel buffers, optionally followed by
 * guard channels past its count, or a null array, or null pointers in it. */
struct BusBlock
{
	std::vector<std::unique_ptr<float[]>> buffers; ///< every buffer this bus owns
	std::vector<float*> pointers;                  ///< channels, then guards
	AudioBusBuffers bus {};
	int32 guards = 0;
	bool nullChannel = false;

	int32 channels () const { return bus.numChannels; }
};

float* newBuffer (std::vector<std::unique_ptr<float[]>>& owner, int32 samples, float fill)
{
	owner.emplace_back (new float[samples > 0 ? samples : 1]);
	float* buffer = owner.back ().get ();
	for (int32 i = 0; i < (samples > 0 ? samples : 1); ++i)
		buffer[i] = fill;
	return buffer;
}

/** Input samples: a tone over a DC offset, any bits, or bounded values with
 * NaN and infinities dropped in. */
void fillInput (FuzzedDataProvider& input, float* buffer, int32 samples)
{
	switch (input.ConsumeIntegralInRange (0, 2))
	{
		case 0:
		{
			const float dc = input.ConsumeFloatingPointInRange (-2.f, 2.f);
			const float step = input.ConsumeFloatingPointInRange (0.f, 3.f);
			for (int32 i = 0; i < samples; ++i)
				buffer[i] = dc + 0.5f * std::sin (step * static_cast<float> (i));
			break;
		}
		case 1:
			for (int32 i = 0; i < samples; ++i)
			{
				const uint32_t bits = input.ConsumeIntegral<uint32_t> ();
				std::memcpy (&buffer[i], &bits, 4);
			}
			break;
		default:
		{
			const float special[] = {std::numeric_limits<float>::quiet_NaN (),
			                         std::numeric_limits<float>::infinity (),
			                         -std::numeric_limits<float>::infinity ()};
			for (int32 i = 0; i < samples; ++i)
				buffer[i] = static_cast<float> (input.ConsumeIntegral<int16_t> ()) / 8192.f;
			const int specials = input.ConsumeIntegralInRange (0, 3);
			for (int s = 0; s < specials && samples > 0; ++s)
				buffer[input.ConsumeIntegralInRange (0, samples - 1)] = special[input.ConsumeIntegralInRange (0, 2)];
		}
	}
}

void makeBus (FuzzedDataProvider& input, BusBlock& block, int32 channels, int32 samples, bool isInput,
              const BusBlock* aliasOf)
{
	block.bus.numChannels = channels;
	block.bus.silenceFlags = input.ConsumeIntegral<uint64> ();
	if (input.ConsumeIntegralInRange (0, 15) == 15)
		return; // a null array
	block.guards = input.ConsumeBool () ? input.ConsumeIntegralInRange (1, 2) : 0;
	const int32 count = std::max (block.channels (), 0);
	for (int32 c = 0; c < count + block.guards; ++c)
	{
		if (c < count && input.ConsumeIntegralInRange (0, 31) == 31)
		{
			block.nullChannel = true;
			block.pointers.push_back (nullptr);
			continue;
		}
		const bool aliased = aliasOf && c < count && c < aliasOf->channels () &&
		                     c < static_cast<int32> (aliasOf->pointers.size ()) && aliasOf->pointers[c];
		if (aliased)
		{
			block.pointers.push_back (aliasOf->pointers[c]);
			continue;
		}
		float* buffer = newBuffer (block.buffers, samples, untouched ());
		if (isInput)
			fillInput (input, buffer, samples);
		block.pointers.push_back (buffer);
	}
	block.bus.channelBuffers32 = block.pointers.empty () ? nullptr : block.pointers.data ();
	if (!block.bus.channelBuffers32 && count > 0)
		block.nullChannel = true;
}

bool runnable (const BusBlock& block)
{
	return block.channels () <= 0 || (block.bus.channelBuffers32 && !block.nullChannel);
}

/** The samples of every buffer of a block, to tell later what was written. */
using Snapshot = std::vector<std::vector<float>>;

Snapshot snapshotOf (const std::vector<BusBlock>& buses, int32 samples)
{
	Snapshot snapshot;
	for (const BusBlock& block : buses)
		for (const auto& buffer : block.buffers)
			snapshot.emplace_back (buffer.get (), buffer.get () + std::max (samples, 1));
	return snapshot;
}

bool sameBits (const Snapshot& a, const Snapshot& b)
{
	if (a.size () != b.size ())
		return false;
	for (size_t i = 0; i < a.size (); ++i)
		if (std::memcmp (a[i].data (), b[i].data (), a[i].size () * sizeof (float)) != 0)
			return false;
	return true;
}

bool isAliasedBuffer (const BusBlock& output, const float* buffer)
{
	const int32 count = std::max (output.channels (), 0);
	for (int32 c = 0; c < count && c < static_cast<int32> (output.pointers.size ()); ++c)
		if (output.pointers[c] == buffer)
			return true;
	return false;
}

//------------------------------------------------------------------------
class Session
{
public:
	explicit Session (FuzzedDataProvider& input) : input (input) {}

	void run ()
	{
		for (int step = 0; step < 48 && input.remaining_bytes () > 0; ++step)
		{
			switch (input.ConsumeIntegralInRange (0, 7))
			{
				case 0: setupProcessing (); break;
				case 1: setBusArrangements (); break;
				case 2: FUZZ_REQUIRE (rig->setActive (input.ConsumeBool ()) == kResultOk); break;
				case 3: restoreState (); break;
				case 4: changeLayout (); break;
				default: processBlock (); break;
			}
			FUZZ_REQUIRE (rig.state () == stateBytes (expected.bypass, expected.mode));
		}
	}

private:
	void setupProcessing ()
	{
		ProcessSetup setup {};
		setup.processMode = input.ConsumeIntegralInRange (0, 2);
		setup.symbolicSampleSize = input.ConsumeBool () ? kSample32 : input.ConsumeIntegral<int32> ();
		setup.maxSamplesPerBlock = input.ConsumeIntegral<int32> ();
		setup.sampleRate = anyDouble (input, {8000., 11025., 16000., 22050., 32000., 44100., 48000., 88200.,
		                                      96000., 176400., 192000., 352800., 384000., 44099.9, 1., 0.,
		                                      -48000., 1e-30, 1e30, kNaN, kInf, -kInf});
		const tresult result = rig->setupProcessing (setup);
		FUZZ_REQUIRE (result == (setup.symbolicSampleSize == kSample32 ? kResultOk : kResultFalse));
	}

	void setBusArrangements ()
	{
		const SpeakerArrangement common[] = {SpeakerArr::kEmpty, SpeakerArr::kMono, SpeakerArr::kStereo,
		                                     SpeakerArr::k51, ~SpeakerArrangement (0)};
		auto arrangements = [&] (int32 count) {
			std::vector<SpeakerArrangement> list (std::max (count, 0));
			for (auto& arrangement : list)
				arrangement = input.ConsumeBool () ? common[input.ConsumeIntegralInRange (0, 4)]
				                                   : input.ConsumeIntegral<SpeakerArrangement> ();
			return list;
		};
		const int32 numIns = input.ConsumeIntegralInRange (-1, 3);
		const int32 numOuts = input.ConsumeIntegralInRange (-1, 2);
		std::vector<SpeakerArrangement> ins = arrangements (numIns);
		std::vector<SpeakerArrangement> outs = arrangements (numOuts);
		const tresult result = rig->setBusArrangements (ins.empty () ? nullptr : ins.data (), numIns,
		                                                outs.empty () ? nullptr : outs.data (), numOuts);
		FUZZ_REQUIRE (result == kResultTrue || result == kResultFalse || result == kInvalidArgument);
		if (numIns < 0 || numOuts < 0)
			FUZZ_REQUIRE (result == kInvalidArgument);
	}

	/** The buses and channel counts of the blocks that follow. */
	void changeLayout ()
	{
		auto counts = [&] (int32 buses) {
			std::vector<int32> channels (buses);
			for (int32& count : channels)
				count = input.ConsumeIntegralInRange (0, 15) == 15 ? -1 : input.ConsumeIntegralInRange (0, 8);
			return channels;
		};
		layout.inputChannels = counts (input.ConsumeIntegralInRange (0, 2));
		layout.outputChannels = counts (input.ConsumeIntegralInRange (0, 2));
	}

	void restoreState ()
	{
		hostkit::Bytes bytes = input.ConsumeBytes<uint8_t> (8);
		bytes.resize (8, 0);
		FUZZ_REQUIRE (rig->setState (hostkit::streamOf (bytes)) == kResultOk);
		int32 flag;
		std::memcpy (&flag, &bytes[0], 4);
		std::memcpy (&expected.mode, &bytes[4], 4);
		expected.bypass = flag > 0;
	}

	void processBlock ()
	{
		const int32 samples = input.ConsumeIntegralInRange (0, 15) == 15 ? input.ConsumeIntegralInRange (-4, 0)
		                                                                 : input.ConsumeIntegralInRange (1, 600);
		const int32 numInputs = static_cast<int32> (layout.inputChannels.size ());
		const int32 numOutputs = static_cast<int32> (layout.outputChannels.size ());
		const bool inPlace = input.ConsumeBool ();

		std::vector<BusBlock> inputs (numInputs);
		std::vector<BusBlock> outputs (numOutputs);
		for (int32 b = 0; b < numInputs; ++b)
			makeBus (input, inputs[b], layout.inputChannels[b], samples, true, nullptr);
		for (int32 b = 0; b < numOutputs; ++b)
			makeBus (input, outputs[b], layout.outputChannels[b], samples, false,
			         b == 0 && inPlace && numInputs > 0 ? &inputs[0] : nullptr);

		std::vector<AudioBusBuffers> inputBuses, outputBuses;
		for (BusBlock& block : inputs)
			inputBuses.push_back (block.bus);
		for (BusBlock& block : outputs)
			outputBuses.push_back (block.bus);

		std::unique_ptr<FuzzChanges> changes = input.ConsumeIntegralInRange (0, 3) ? makeChanges (input) : nullptr;

		ProcessData data {};
		data.processMode = kRealtime;
		data.symbolicSampleSize = kSample32;
		data.numSamples = samples;
		data.numInputs = numInputs;
		data.numOutputs = numOutputs;
		data.inputs = inputBuses.empty () || input.ConsumeIntegralInRange (0, 31) == 31 ? nullptr : inputBuses.data ();
		data.outputs = outputBuses.empty () || input.ConsumeIntegralInRange (0, 31) == 31 ? nullptr : outputBuses.data ();
		data.inputParameterChanges = changes.get ();

		const bool runs = data.inputs && data.outputs && samples > 0 && runnable (inputs[0]) && runnable (outputs[0]);
		const bool boundedInput = runs && inputIsBounded (inputs[0], samples);
		const Snapshot inputsBefore = snapshotOf (inputs, samples);
		const Snapshot outputsBefore = snapshotOf (outputs, samples);

		FUZZ_REQUIRE (rig->process (data) == kResultOk);
		if (changes)
			expected.apply (*changes);

		if (!runs)
		{
			FUZZ_REQUIRE (sameBits (snapshotOf (inputs, samples), inputsBefore));
			FUZZ_REQUIRE (sameBits (snapshotOf (outputs, samples), outputsBefore));
			return;
		}
		requireOnlyMainOutputWritten (inputs, outputs, inputsBefore, outputsBefore, samples);
		if (boundedInput && !largeSamplesRan)
			FUZZ_REQUIRE (outputIsFinite (outputs[0], samples));
	}

	/** Every sample of the main input's channels finite and below kLargeSample
	 * in magnitude; a large finite sample also marks largeSamplesRan. */
	bool inputIsBounded (const BusBlock& block, int32 samples)
	{
		bool bounded = true;
		for (int32 c = 0; c < block.channels (); ++c)
			for (int32 i = 0; i < samples; ++i)
			{
				const float x = block.pointers[c][i];
				if (!std::isfinite (x))
					bounded = false;
				else if (std::fabs (x) > kLargeSample)
					largeSamplesRan = true;
			}
		return bounded;
	}

	static bool outputIsFinite (const BusBlock& block, int32 samples)
	{
		for (int32 c = 0; c < block.channels (); ++c)
			for (int32 i = 0; i < samples; ++i)
				if (!std::isfinite (block.pointers[c][i]))
					return false;
		return true;
	}

	/** Inputs (unless shared with the main output), guard channels and further
	 * output buses keep their samples. */
	static void requireOnlyMainOutputWritten (const std::vector<BusBlock>& inputs,
	                                          const std::vector<BusBlock>& outputs,
	                                          const Snapshot& inputsBefore, const Snapshot& outputsBefore,
	                                          int32 samples)
	{
		const size_t length = static_cast<size_t> (samples) * sizeof (float);
		size_t index = 0;
		for (const BusBlock& block : inputs)
			for (const auto& buffer : block.buffers)
			{
				if (!isAliasedBuffer (outputs[0], buffer.get ()))
					FUZZ_REQUIRE (std::memcmp (buffer.get (), inputsBefore[index].data (), length) == 0);
				++index;
			}
		index = 0;
		for (size_t b = 0; b < outputs.size (); ++b)
			for (const auto& buffer : outputs[b].buffers)
			{
				if (b > 0 || !isAliasedBuffer (outputs[0], buffer.get ()))
					FUZZ_REQUIRE (std::memcmp (buffer.get (), outputsBefore[index].data (), length) == 0);
				++index;
			}
	}

	FuzzedDataProvider& input;
	ProcessorRig rig;
	Expected expected;
	struct
	{
		std::vector<int32> inputChannels {2, 2}; ///< per input bus: main, aux
		std::vector<int32> outputChannels {2};
	} layout;
	bool largeSamplesRan = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	FuzzedDataProvider input (data, size);
	Session (input).run ();
	return 0;
}
