// What a host may send the processor beyond the well-formed: parameter points
// and stored modes that are not numbers or lie far outside [0, 1], process
// calls with odd buffers, and interface calls with any index, type,
// direction, count or pointer. Each must give a result code and leave the
// processor running.

#include "processor_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Quiet NaN and infinity as doubles. The cases also negate them and narrow them to float.
const double kNaN = std::numeric_limits<double>::quiet_NaN ();
const double kInf = std::numeric_limits<double>::infinity ();

// Unlike the byte-by-byte reader in the parameters test, this copies the first four bytes in host
// byte order. The two agree on a little-endian host.
int32 bypassOf (const hostkit::Bytes& state)
{
	int32 bypass = 0;
	// memcpy reads the int32 without casting the byte pointer. It needs a state of at least four
	// bytes.
	std::memcpy (&bypass, state.data (), 4);
	return bypass;
}

/**
 * The last point of a queue, after a block that set bypass (as given) and
 * "medium": a point that is not a number is ignored; any other point follows
 * the parameter rules, and a mode without an index runs the default mode.
 */
TEST (UntrustedInput, QueuePoints)
{
	struct Case
	{
		const char* what;
		double bypassBefore;
		ParamID id;
		std::vector<double> points;
		int32 bypass;
		float mode;
		const char* path;
	};
	// A NaN last point is ignored, even after a valid earlier point, and does not fall back to
	// that point. Any other value is applied: +inf and 1e300 turn bypass on and -inf turns it off.
	// A mode is stored as its float, so 1e300 becomes +inf. An infinite value, or one whose index
	// does not fit an int32, runs bass. Indices 4 and -1, which have no coefficient set, keep
	// medium.
	const Case cases[] = {
	    {"bypass NaN", 1.0, kBypassId, {kNaN}, 1, 0.5f, "bypass"},
	    {"bypass 0 then NaN", 1.0, kBypassId, {0.0, kNaN}, 1, 0.5f, "bypass"},
	    {"bypass -NaN", 1.0, kBypassId, {-kNaN}, 1, 0.5f, "bypass"},
	    {"bypass +inf", 0.0, kBypassId, {kInf}, 1, 0.5f, "bypass"},
	    {"bypass -inf", 1.0, kBypassId, {-kInf}, 0, 0.5f, "medium"},
	    {"bypass 1e300", 0.0, kBypassId, {1e300}, 1, 0.5f, "bypass"},
	    {"mode NaN", 0.0, kCorrectionModeId, {kNaN}, 0, 0.5f, "medium"},
	    {"mode 1 then NaN", 0.0, kCorrectionModeId, {1.0, kNaN}, 0, 0.5f, "medium"},
	    {"mode +inf", 0.0, kCorrectionModeId, {kInf}, 0, float (kInf), "bass"},
	    {"mode -inf", 0.0, kCorrectionModeId, {-kInf}, 0, -float (kInf), "bass"},
	    {"mode 1e300, +inf in float", 0.0, kCorrectionModeId, {1e300}, 0, float (kInf), "bass"},
	    {"mode 1e30, no index in int32", 0.0, kCorrectionModeId, {1e30}, 0, 1e30f, "bass"},
	    {"mode -1e30", 0.0, kCorrectionModeId, {-1e30}, 0, -1e30f, "bass"},
	    {"mode -0.5, index 0", 0.0, kCorrectionModeId, {-0.5}, 0, -0.5f, "bass"},
	    // Indices without a coefficient set keep the set in force.
	    {"mode 2.0, index 4", 0.0, kCorrectionModeId, {2.0}, 0, 2.f, "medium"},
	    {"mode -0.75, index -1", 0.0, kCorrectionModeId, {-0.75}, 0, -0.75f, "medium"},
	};
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		// Each case starts from a settled block with the given bypass and mode 0.5, so an ignored
		// point must leave exactly these values.
		h.changes ().add (kBypassId, c.bypassBefore);
		h.changes ().add (kCorrectionModeId, 0.5);
		h.runBlock ();
		h.settle ();
		for (size_t i = 0; i < c.points.size (); ++i)
			h.changes ().add (c.id, c.points[i], static_cast<int32> (i * 10));
		EXPECT_EQ (h.runBlock (), kResultOk) << c.what;
		const hostkit::Bytes state = h.state ();
		EXPECT_EQ (bypassOf (state), c.bypass) << c.what;
		// Bits are compared rather than values, so the sign of an infinity and the exact float
		// that 1e30 narrows to both count.
		EXPECT_EQ (bitsOf (modeOf (state)), bitsOf (c.mode)) << c.what;
		h.settle ();
		EXPECT_EQ (h.path (), c.path) << c.what;
	}
}

/**
 * A stored mode is kept as read and written back with the same bits; one
 * without an index runs the default mode, also in a processor that ran "fast".
 */
TEST (UntrustedInput, StoredModes)
{
	struct Case
	{
		const char* what;
		float mode;
		const char* path;
	};
	// NaNs of any sign or payload, infinities, the largest float and ±3e9 fall back to bass. 1e9
	// and -0.75 give indices with no set and keep fast. The smallest subnormal gives index 0,
	// bass.
	const Case cases[] = {
	    {"NaN with a payload", floatOfBits (0x7FC01234u), "bass"},
	    {"negative NaN", floatOfBits (0xFFC00000u), "bass"},
	    {"signalling NaN", floatOfBits (0x7F800001u), "bass"},
	    {"+inf", float (kInf), "bass"},
	    {"-inf", -float (kInf), "bass"},
	    {"largest float", std::numeric_limits<float>::max (), "bass"},
	    {"3e9, index beyond int32", 3e9f, "bass"},
	    {"-3e9", -3e9f, "bass"},
	    {"1e9, index 2e9 in int32: no set, the set in force stays", 1e9f, "fast"},
	    {"-0.75, index -1", -0.75f, "fast"},
	    {"smallest subnormal, index 0", floatOfBits (1u), "bass"},
	};
	for (const Case& c : cases)
	{
		// Starting from fast makes a kept set visible: rows that keep the set in force read fast,
		// while rows that fall back read bass.
		ProcessorHarness h;
		h.changes ().add (kCorrectionModeId, 1.0);
		h.runBlock ();
		h.settle ();
		const hostkit::Bytes stored = stateBytes (0, c.mode);
		EXPECT_EQ (h.restore (stored), kResultOk) << c.what;
		// getState must write the stored bytes unchanged, so a NaN's sign and payload, and a
		// signalling NaN's bits, survive the round trip.
		EXPECT_EQ (h.state (), stored) << c.what;
		EXPECT_EQ (h.path (), c.path) << c.what;
	}
}

/** Main buses with a null pointer among their channels: no buffer is touched, the parameters apply. */
TEST (UntrustedInput, NullChannelPointers)
{
	// A value no block would write, so any write to an output channel shows up in the checks.
	constexpr float sentinel = -7.25f;
	struct Case
	{
		const char* what;
		bool input;
		int32 channel;
	};
	const Case cases[] = {
	    {"input channel 0", true, 0},
	    {"input channel 1", true, 1},
	    {"output channel 0", false, 0},
	    {"output channel 1", false, 1},
	};
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		auto& audio = h.buffers ();
		for (int channel = 0; channel < 2; ++channel)
		{
			// Inputs hold 0.25 and outputs the sentinel across the full capacity, so any
			// read-and-write on either side would change them.
			std::fill (audio.input (0, channel), audio.input (0, channel) + audio.capacity (), 0.25f);
			std::fill (audio.output (0, channel), audio.output (0, channel) + audio.capacity (), sentinel);
		}
		// Copies of the buses and their pointer arrays, so the harness's own stay intact.
		ProcessData data = audio.data ();
		// Local pointer arrays let one entry be set to null without touching the harness's own
		// arrays.
		float* inputPointers[] = {audio.input (0, 0), audio.input (0, 1)};
		float* outputPointers[] = {audio.output (0, 0), audio.output (0, 1)};
		AudioBusBuffers inputs[] = {data.inputs[0], data.inputs[1]};
		AudioBusBuffers outputs[] = {data.outputs[0]};
		inputs[0].channelBuffers32 = inputPointers;
		outputs[0].channelBuffers32 = outputPointers;
		data.inputs = inputs;
		data.outputs = outputs;
		(c.input ? inputPointers : outputPointers)[c.channel] = nullptr;
		// A local queue turns bypass on, to show that parameters are still read when the block's
		// audio is skipped.
		hostkit::ParameterChanges changes;
		changes.add (kBypassId, 1.0);
		data.inputParameterChanges = &changes;

		EXPECT_EQ (h.processor ().process (data), kResultOk) << c.what;
		for (int channel = 0; channel < 2; ++channel)
			for (int k = 0; k < audio.capacity (); ++k)
			{
				// ASSERT stops at the first differing sample instead of reporting every one.
				ASSERT_EQ (audio.output (0, channel)[k], sentinel) << c.what;
				ASSERT_EQ (audio.input (0, channel)[k], 0.25f) << c.what;
			}
		EXPECT_EQ (bypassOf (h.state ()), 1) << c.what;
		h.settle ();
		EXPECT_EQ (h.path (), "bypass") << c.what;
	}
}

/**
 * A call of 0 samples between two stereo blocks (a host's parameter flush)
 * passes its channel counts on like any block: one input channel there makes
 * the next stereo block start from rest. A negative count or missing buffers
 * touch nothing, counts included.
 */
TEST (UntrustedInput, ZeroSampleCalls)
{
	struct Case
	{
		const char* what;
		void (*shape) (ProcessData&);
		bool restarts;
	};
	// restarts marks the rows whose zero-sample call changes the input count: 1 or 0 input
	// channels differ from the next stereo block and restart it from rest, while a changed output
	// count alone does not. With no buffers, -1 samples or no output bus, the call changes
	// nothing, counts included.
	const Case cases[] = {
	    {"same channel counts", [] (ProcessData&) {}, false},
	    {"one input channel", [] (ProcessData& d) { d.inputs[0].numChannels = 1; }, true},
	    {"no input channel", [] (ProcessData& d) { d.inputs[0].numChannels = 0; }, true},
	    {"one output channel", [] (ProcessData& d) { d.outputs[0].numChannels = 1; }, false},
	    {"one input channel, no buffers",
	     [] (ProcessData& d) {
		     d.inputs[0].numChannels = 1;
		     d.inputs[0].channelBuffers32 = nullptr;
	     },
	     false},
	    {"one input channel, -1 samples",
	     [] (ProcessData& d) {
		     d.inputs[0].numChannels = 1;
		     d.numSamples = -1;
	     },
	     false},
	    {"one input channel, no output bus",
	     [] (ProcessData& d) {
		     d.inputs[0].numChannels = 1;
		     d.numOutputs = 0;
	     },
	     false},
	};
	for (const Case& c : cases)
	{
		ProcessorHarness flushed, straight;
		// Three ordinary blocks in both twins give the engines the same history, so without a
		// restart their next outputs are equal.
		for (int block = 0; block < 3; ++block)
		{
			flushed.runBlock ();
			straight.runBlock ();
		}
		ProcessData data = flushed.buffers ().data ();
		// The bus structs are copied, so the shape functions edit only this call's view, and the
		// harness's buses used by the blocks after stay as they were.
		AudioBusBuffers inputs[] = {data.inputs[0], data.inputs[1]};
		AudioBusBuffers outputs[] = {data.outputs[0]};
		data.inputs = inputs;
		data.outputs = outputs;
		data.numSamples = 0;
		c.shape (data);
		EXPECT_EQ (flushed.processor ().process (data), kResultOk) << c.what;

		flushed.runBlock ();
		straight.runBlock ();
		// A fresh stereo engine stands for a restart from rest. It is fed the same input as the
		// flushed harness's next block.
		ReferenceEngine fromRest (flushed.rate, 2, 2, false, kBass);
		const Channels expected = c.restarts ? fromRest.run (flushed.mainInput ()) : straight.mainOutput ();
		EXPECT_EQ (flushed.mainOutput (), expected) << c.what;
	}
}

/** Interface calls with any index, type, direction, count or pointer answer with a result code. */
TEST (UntrustedInput, InterfaceCalls)
{
	struct Case
	{
		const char* what;
		std::function<tresult (VellProcessor&)> call;
		tresult result;
	};
	// The extreme int32 values probe index and count checks at both ends of the range.
	const int32 big = std::numeric_limits<int32>::max ();
	const int32 small = std::numeric_limits<int32>::min ();
	// Each factory returns a call bound to its arguments, so one table row states one argument
	// set. std::function holds these capturing lambdas.
	const auto busInfo = [] (MediaType type, BusDirection dir, int32 index) {
		return [=] (VellProcessor& p) {
			BusInfo info {};
			return p.getBusInfo (type, dir, index, info);
		};
	};
	const auto activate = [] (MediaType type, BusDirection dir, int32 index) {
		return [=] (VellProcessor& p) { return p.activateBus (type, dir, index, true); };
	};
	const auto arrangement = [] (BusDirection dir, int32 index) {
		return [=] (VellProcessor& p) {
			SpeakerArrangement arr = 0;
			return p.getBusArrangement (dir, index, arr);
		};
	};
	const auto arrangements = [] (int32 numIns, int32 numOuts, bool withArrays) {
		return [=] (VellProcessor& p) {
			SpeakerArrangement stereo[3] = {SpeakerArr::kStereo, SpeakerArr::kStereo, SpeakerArr::kStereo};
			return p.setBusArrangements (withArrays ? stereo : nullptr, numIns, withArrays ? stereo : nullptr,
			                             numOuts);
		};
	};
	const auto setup = [] (int32 mode, int32 size, int32 maxSamples, double rate) {
		return [=] (VellProcessor& p) {
			ProcessSetup s {mode, size, maxSamples, rate};
			return p.setupProcessing (s);
		};
	};
	// getBusCount returns a count rather than a result code, so this wrapper turns an equal count
	// into kResultTrue to fit the table.
	const auto busCountIs = [] (MediaType type, BusDirection dir, int32 count) {
		return [=] (VellProcessor& p) { return p.getBusCount (type, dir) == count ? kResultTrue : kResultFalse; };
	};
	// Indexes, directions and media types that name no bus give kInvalidArgument, as do negative
	// counts and null arrays given with counts. Counts beyond what the processor takes give
	// kResultFalse. A set-up with any rate, block size or mode is accepted, but one with an
	// unknown sample size is refused.
	const Case cases[] = {
	    {"bus count, unknown direction", busCountIs (kAudio, 2, 0), kResultTrue},
	    {"bus count, unknown direction -1", busCountIs (kAudio, -1, 0), kResultTrue},
	    {"bus count, unknown media type", busCountIs (7, kInput, 0), kResultTrue},
	    {"bus info, index -1", busInfo (kAudio, kInput, -1), kInvalidArgument},
	    {"bus info, index 2", busInfo (kAudio, kInput, 2), kInvalidArgument},
	    {"bus info, largest index", busInfo (kAudio, kOutput, big), kInvalidArgument},
	    {"bus info, smallest index", busInfo (kAudio, kOutput, small), kInvalidArgument},
	    {"bus info, unknown direction", busInfo (kAudio, 2, 0), kInvalidArgument},
	    {"bus info, unknown media type", busInfo (-1, kInput, 0), kInvalidArgument},
	    {"bus info, no event bus", busInfo (kEvent, kInput, 0), kInvalidArgument},
	    {"activate, index -1", activate (kAudio, kInput, -1), kInvalidArgument},
	    {"activate, index 1 of the outputs", activate (kAudio, kOutput, 1), kInvalidArgument},
	    {"activate, unknown direction", activate (kAudio, 5, 0), kInvalidArgument},
	    {"activate, unknown media type", activate (9, kInput, 0), kInvalidArgument},
	    {"activate, no event bus", activate (kEvent, kOutput, 0), kInvalidArgument},
	    {"activate the aux input", activate (kAudio, kInput, 1), kResultTrue},
	    {"routing info",
	     [] (VellProcessor& p) {
		     RoutingInfo in {}, out {};
		     return p.getRoutingInfo (in, out);
	     },
	     kNotImplemented},
	    {"arrangement, index -1", arrangement (kInput, -1), kInvalidArgument},
	    {"arrangement, output index 1", arrangement (kOutput, 1), kInvalidArgument},
	    {"arrangement, largest index", arrangement (kInput, big), kInvalidArgument},
	    {"arrangement, unknown direction", arrangement (3, 0), kInvalidArgument},
	    {"arrangements, null arrays with counts", arrangements (1, 1, false), kInvalidArgument},
	    {"arrangements, null input array", arrangements (2, 0, false), kInvalidArgument},
	    {"arrangements, negative input count", arrangements (-1, 1, true), kInvalidArgument},
	    {"arrangements, smallest output count", arrangements (1, small, true), kInvalidArgument},
	    {"arrangements, largest input count", arrangements (big, 1, true), kResultFalse},
	    {"arrangements, two outputs", arrangements (1, 2, true), kResultFalse},
	    {"arrangements, none at all", arrangements (0, 0, false), kResultTrue},
	    {"set-up, NaN rate", setup (kRealtime, kSample32, 512, kNaN), kResultOk},
	    {"set-up, infinite rate", setup (kRealtime, kSample32, 512, kInf), kResultOk},
	    {"set-up, rate beyond float", setup (kRealtime, kSample32, 512, 1e300), kResultOk},
	    {"set-up, negative rate", setup (kRealtime, kSample32, 512, -48000.0), kResultOk},
	    {"set-up, zero rate", setup (kRealtime, kSample32, 512, 0.0), kResultOk},
	    {"set-up, negative block size", setup (kRealtime, kSample32, -1, 48000.0), kResultOk},
	    {"set-up, unknown mode", setup (99, kSample32, 512, 48000.0), kResultOk},
	    {"set-up, unknown sample size", setup (kRealtime, -3, 512, 48000.0), kResultFalse},
	    {"sample size -1", [] (VellProcessor& p) { return p.canProcessSampleSize (-1); }, kResultFalse},
	    {"controller class into null",
	     [] (VellProcessor& p) { return p.getControllerClassId (nullptr); }, kInvalidArgument},
	};
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		EXPECT_EQ (c.call (h.processor ()), c.result) << c.what;
		// Whatever the call did, the next stereo block runs and gives finite output.
		ProcessSetup sane {kRealtime, kSample32, h.blockSize, h.rate};
		// Resetting to the harness's rate and block size undoes any set-up row, so every case
		// checks path() under the same conditions and must still read bass.
		h.processor ().setupProcessing (sane);
		EXPECT_EQ (h.path (), "bass") << c.what;
	}
}

} // namespace
