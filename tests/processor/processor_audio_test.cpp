/*
 * Tests the processor's audio path through ProcessorHarness. Calls without usable audio still
 * apply parameters and leave outputs alone. Filter states carry across blocks and restart on a new
 * input channel count, and the aux input has no effect. In-place processing matches a fresh
 * ReferenceEngine bit for bit, and only channel-count changes and a crossfade's switch allocate.
 */
#include "allocation_counter.h"
#include "processor_harness.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Outputs are prefilled with this value so that any write by process shows up as a change.
constexpr float sentinel = -7.25f;

void fillOutputs (hostkit::ProcessBuffers& audio)
{
	for (int channel = 0; channel < 2; ++channel)
		std::fill (audio.output (0, channel), audio.output (0, channel) + audio.capacity (), sentinel);
}

bool outputsUntouched (hostkit::ProcessBuffers& audio)
{
	for (int channel = 0; channel < 2; ++channel)
		for (int k = 0; k < audio.capacity (); ++k)
			if (audio.output (0, channel)[k] != sentinel)
				return false;
	return true;
}

/** Calls that carry parameters but no audio to run: the parameters apply,
    no buffer is touched, the answer is kResultOk. */
TEST (ProcessorAudio, CallsWithoutAudioStillApplyParameters)
{
	struct Case
	{
		const char* what;
		void (*shape) (ProcessData&);
	};
	const Case cases[] = {
	    {"no input bus", [] (ProcessData& d) { d.numInputs = 0; }},
	    {"no output bus", [] (ProcessData& d) { d.numOutputs = 0; }},
	    {"zero samples", [] (ProcessData& d) { d.numSamples = 0; }},
	    {"negative samples", [] (ProcessData& d) { d.numSamples = -5; }},
	    {"input channels without buffers", [] (ProcessData& d) { d.inputs[0].channelBuffers32 = nullptr; }},
	    {"output channels without buffers", [] (ProcessData& d) { d.outputs[0].channelBuffers32 = nullptr; }},
	    {"no input bus array", [] (ProcessData& d) { d.inputs = nullptr; }},
	};
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		auto& audio = h.buffers ();
		fillOutputs (audio);
		hostkit::ParameterChanges changes;
		changes.add (kBypassId, 1.0);
		// The cases reshape copies, so the harness's own buses stay intact.
		ProcessData data = audio.data ();
		// These are copies of the main and aux input buses and the single output bus, so shape can
		// null or zero their fields without touching the harness's buffers.
		AudioBusBuffers inputs[] = {data.inputs[0], data.inputs[1]};
		AudioBusBuffers outputs[] = {data.outputs[0]};
		data.inputs = inputs;
		data.outputs = outputs;
		c.shape (data);
		data.inputParameterChanges = &changes;
		EXPECT_EQ (h.processor ().process (data), kResultOk) << c.what;
		EXPECT_TRUE (outputsUntouched (audio)) << c.what;
		// Byte 0 of the saved state is the bypass flag, so a 1 shows the change was applied though
		// no audio ran.
		EXPECT_EQ (h.state ()[0], 1) << c.what;
		// settle runs plain blocks past any crossfade, so path sees the bypass in force.
		h.settle ();
		EXPECT_EQ (h.path (), "bypass") << c.what;
	}
}

TEST (ProcessorAudio, SameChannelCountsCarryTheFilterStatesOn)
{
	ProcessorHarness h;
	ReferenceEngine reference (h.rate, 2, 2, false, kBass);
	for (int block = 0; block < 4; ++block)
	{
		h.runBlock ();
		// Bit-exact equality with one ReferenceEngine fed all four blocks holds only if the
		// processor keeps its filter states between blocks.
		EXPECT_EQ (h.mainOutput (), reference.run (h.mainInput ())) << block;
	}
}

TEST (ProcessorAudio, ANewInputCountRestartsTheFilterStates)
{
	ProcessorHarness h;
	h.runBlock ();
	h.runBlock ();

	// One input, two outputs: both outputs carry the filtered input 0, from rest.
	h.buffers ().data ().inputs[0].numChannels = 1;
	// A fresh reference: matching it shows the states restarted on the new channel count;
	// mainInput (1) feeds it channel 0 only.
	ReferenceEngine mono (h.rate, 1, 2, false, kBass);
	h.runBlock ();
	EXPECT_EQ (h.mainOutput (), mono.run (h.mainInput (1)));
	h.runBlock ();
	EXPECT_EQ (h.mainOutput (), mono.run (h.mainInput (1)));

	h.buffers ().data ().inputs[0].numChannels = 2;
	ReferenceEngine stereo (h.rate, 2, 2, false, kBass);
	h.runBlock ();
	EXPECT_EQ (h.mainOutput (), stereo.run (h.mainInput ()));
}

TEST (ProcessorAudio, AuxInputHasNoEffect)
{
	// Only loud's aux bus holds 0.9. runBlock rewrites only the main inputs, so that value stays
	// in place for every block.
	ProcessorHarness quiet, loud;
	for (int channel = 0; channel < 2; ++channel)
		loud.buffers ().fillInput (1, channel, 0.9f);
	for (int block = 0; block < 3; ++block)
	{
		quiet.runBlock ();
		loud.runBlock ();
		EXPECT_EQ (quiet.mainOutput (), loud.mainOutput ()) << block;
	}
}

TEST (ProcessorAudio, ProcessesInPlace)
{
	ProcessorHarness h;
	ReferenceEngine reference (h.rate, 2, 2, false, kBass);
	ProcessData data = h.buffers ().data ();
	// The outputs point at the inputs, so process reads and writes the same buffers.
	data.outputs = data.inputs;
	for (int channel = 0; channel < 2; ++channel)
		for (int k = 0; k < h.blockSize; ++k)
			h.buffers ().input (0, channel)[k] = testSignal (channel, k);
	// The input is copied before processing, because the result overwrites these buffers.
	const Channels input = h.mainInput ();
	EXPECT_EQ (h.processor ().process (data), kResultOk);
	EXPECT_EQ (h.mainInput (), reference.run (input));
}

/** Steady state allocates nothing; a new channel count and a crossfade's
    switch are the only blocks that may. */
TEST (ProcessorAudio, AllocatesOnlyOnNewChannelCountsAndCrossfadeSwitches)
{
	ProcessorHarness h;
	// This block runs before the counter exists, so any allocation for the starting channel count
	// is not counted.
	h.runBlock ();
	AllocationCounter counter;

	for (int block = 0; block < 20; ++block)
	{
		// Mode 0 is already in force, so this change should not start a crossfade.
		h.changes ().add (kCorrectionModeId, 0.0); // the mode in force: no change
		h.changes ().add (7, 0.5);
		counter.reset ();
		h.runBlock ();
		EXPECT_EQ (counter.count (), 0) << "steady block " << block;
	}

	// 30 blocks of 256 frames cover the crossfade at 48 kHz, and exactly one of them may allocate.
	h.changes ().add (kBypassId, 1.0);
	int switchingBlocks = 0;
	for (int block = 0; block < 30; ++block)
	{
		counter.reset ();
		h.runBlock ();
		if (counter.count () > 0)
			++switchingBlocks;
	}
	EXPECT_EQ (switchingBlocks, 1) << "only the crossfade's switch allocates";

	h.buffers ().data ().inputs[0].numChannels = 1;
	counter.reset ();
	h.runBlock ();
	EXPECT_GT (counter.count (), 0) << "a new channel count re-allocates";
	counter.reset ();
	h.runBlock ();
	EXPECT_EQ (counter.count (), 0);
}

} // namespace
