/*
 * Checks how the processor sets itself up for a host. It covers the reference count and controller
 * class id from createInstance, the three audio buses that initialize declares and terminate
 * removes, the sample sizes and set-ups it accepts and the rate the engine then runs at, and how
 * setBusArrangements and each block's buffers give the engine its channel counts. It also covers
 * the texts sent to a connected peer on activation and the answers left to the AudioEffect base.
 * Most tests use an initialized harness; those that need the processor before initialize build it
 * from ProcessorHarness::Unset. Audio checks compare mainOutput() with a ReferenceEngine fed the
 * same input.
 */
#include "allocation_counter.h"
#include "processor_harness.h"

#include "base/source/fstring.h"
#include "source/processor/class_ids.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

std::string busName (VellProcessor& p, BusDirection dir, int32 index, BusInfo* out = nullptr)
{
	BusInfo info {};
	if (p.getBusInfo (kAudio, dir, index, info) != kResultTrue)
		return "<none>";
	if (out)
		*out = info;
	String name (info.name);
	name.toMultiByte (kCP_Utf8);
	return name.text8 ();
}

// Fixes the layout: a main stereo input active by default, an aux stereo input with no flags, one
// main stereo output, and no event inputs. A failed ASSERT on the counts returns from this helper
// before any index is read.
void expectDeclaredBuses (VellProcessor& p)
{
	ASSERT_EQ (p.getBusCount (kAudio, kInput), 2);
	ASSERT_EQ (p.getBusCount (kAudio, kOutput), 1);
	EXPECT_EQ (p.getBusCount (kEvent, kInput), 0);
	BusInfo info {};
	EXPECT_EQ (busName (p, kInput, 0, &info), "Stereo In");
	EXPECT_EQ (info.busType, kMain);
	EXPECT_EQ (info.flags, uint32 (BusInfo::kDefaultActive));
	EXPECT_EQ (info.channelCount, 2);
	EXPECT_EQ (busName (p, kOutput, 0, &info), "Stereo Out");
	EXPECT_EQ (info.busType, kMain);
	EXPECT_EQ (info.flags, uint32 (BusInfo::kDefaultActive));
	EXPECT_EQ (busName (p, kInput, 1, &info), "Stereo Aux In");
	EXPECT_EQ (info.busType, kAux);
	EXPECT_EQ (info.flags, 0u);
	EXPECT_EQ (info.channelCount, 2);
}

TEST (ProcessorSetup, CreateInstanceHandsOutTheProcessorWithOneReference)
{
	FUnknown* unknown = VellProcessor::createInstance (nullptr);
	ASSERT_NE (unknown, nullptr);
	IComponent* component = nullptr;
	// queryInterface adds a reference, so both pointers now share a count of two. The first
	// release leaving 1 and the second leaving 0 shows that createInstance handed out exactly one
	// reference.
	ASSERT_EQ (unknown->queryInterface (IComponent::iid, reinterpret_cast<void**> (&component)), kResultOk);
	TUID controller {};
	EXPECT_EQ (component->getControllerClassId (controller), kResultTrue);
	EXPECT_TRUE (FUID::fromTUID (controller) == VellControllerClassId);
	EXPECT_EQ (component->release (), 1u);
	EXPECT_EQ (unknown->release (), 0u);
}

TEST (ProcessorSetup, InitializeDeclaresTheThreeBuses)
{
	// Unset leaves the processor uninitialized, which is why no audio input bus exists before
	// initialize.
	ProcessorHarness::Unset unset;
	ProcessorHarness h (unset);
	EXPECT_EQ (h.processor ().getBusCount (kAudio, kInput), 0);
	ASSERT_EQ (h.processor ().initialize (static_cast<IHostApplication*> (&h.host ())), kResultOk);
	expectDeclaredBuses (h.processor ());
}

TEST (ProcessorSetup, SecondInitializeIsRefusedAndAddsNoBus)
{
	ProcessorHarness h;
	// The harness already initialized this processor, so the second call answers kResultFalse and
	// must leave exactly the three buses, not six.
	EXPECT_EQ (h.processor ().initialize (static_cast<IHostApplication*> (&h.host ())), kResultFalse);
	expectDeclaredBuses (h.processor ());
}

TEST (ProcessorSetup, InitializeAfterTerminateReappliesBypassAndModeAtOnce)
{
	ProcessorHarness h;
	h.changes ().add (kCorrectionModeId, 1.0);
	h.runBlock ();
	h.settle ();
	h.changes ().add (kBypassId, 1.0);
	h.runBlock (); // the crossfade to bypass is under way

	// terminate removes every bus, and the later initialize declares them again. It applies the
	// last bypass and mode at once, so path() reads bypass even though the crossfade had not
	// finished.
	ASSERT_EQ (h.processor ().terminate (), kResultOk);
	EXPECT_EQ (h.processor ().getBusCount (kAudio, kInput), 0);
	EXPECT_EQ (h.processor ().getBusCount (kAudio, kOutput), 0);
	ASSERT_EQ (h.processor ().initialize (static_cast<IHostApplication*> (&h.host ())), kResultOk);
	expectDeclaredBuses (h.processor ());
	EXPECT_EQ (h.path (), "bypass");

	// Bypass is turned off and the processor terminated before any settle. After initialize, the
	// stored fast mode is in force straight away.
	h.changes ().add (kBypassId, 0.0);
	h.runBlock ();
	h.processor ().terminate ();
	h.processor ().initialize (static_cast<IHostApplication*> (&h.host ()));
	EXPECT_EQ (h.path (), "fast");
}

TEST (ProcessorSetup, RunsAt44100HzUntilTheFirstSetUp)
{
	ProcessorHarness::Unset unset;
	ProcessorHarness h (unset);
	h.processor ().initialize (static_cast<IHostApplication*> (&h.host ()));
	EXPECT_EQ (h.path (48000.f), "changing"); // no 48 kHz set in use
	EXPECT_EQ (h.path (44100.f), "bass");
}

TEST (ProcessorSetup, Only32BitSamplesButA64BitSetUpStillSetsTheRate)
{
	ProcessorHarness h;
	EXPECT_EQ (h.processor ().canProcessSampleSize (kSample32), kResultTrue);
	EXPECT_EQ (h.processor ().canProcessSampleSize (kSample64), kResultFalse);
	// 2 is neither kSample32 nor kSample64, so it is refused like the 64-bit size.
	EXPECT_EQ (h.processor ().canProcessSampleSize (2), kResultFalse);

	// The 64-bit set-up is refused with kResultFalse, yet its 96000 Hz rate still reaches the
	// engine, as the next path check shows. The later 32-bit set-up at 22050 Hz is accepted.
	ProcessSetup setup {kRealtime, kSample64, 512, 96000.0};
	EXPECT_EQ (h.processor ().setupProcessing (setup), kResultFalse);
	EXPECT_EQ (h.path (96000.f), "bass");

	setup.symbolicSampleSize = kSample32;
	setup.sampleRate = 22050.0;
	EXPECT_EQ (h.processor ().setupProcessing (setup), kResultOk);
	EXPECT_EQ (h.path (22050.f), "bass");
}

/** Each arrangement call is followed by a block whose buffers match it:
    from rest, output j carries input j mod inputs (the second input channel
    holds a different signal, so an engine told 2 inputs would be seen), and
    the block needs no re-configuration, so it allocates nothing. */
TEST (ProcessorSetup, SetBusArrangementsGivesTheEngineTheFirstArrangementsChannelCounts)
{
	struct Case
	{
		const char* what;
		std::vector<SpeakerArrangement> ins, outs;
		tresult result;
		int inputs, outputs;
	};
	// The engine takes the channel count of the first arrangement on each side. Three inputs are
	// refused with kResultFalse, yet the first mono input still gives one channel. Stereo with a
	// mono aux gives 2 inputs, and the mono output gives 1. No outputs at all is accepted and
	// gives 0.
	const Case cases[] = {
	    {"mono in, stereo out", {SpeakerArr::kMono}, {SpeakerArr::kStereo}, kResultTrue, 1, 2},
	    {"three inputs", {SpeakerArr::kMono, SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo},
	     kResultFalse, 1, 2},
	    {"stereo with aux", {SpeakerArr::kStereo, SpeakerArr::kMono}, {SpeakerArr::kMono}, kResultTrue, 2, 1},
	    {"no outputs", {SpeakerArr::kMono}, {}, kResultTrue, 1, 0},
	};
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		// One block runs first, so the check below shows the new counts make the engine start
		// again from rest, like the fresh ReferenceEngine.
		h.runBlock ();
		std::vector<SpeakerArrangement> ins = c.ins, outs = c.outs;
		// Empty vectors are passed as null arrays with a count of 0, the form the no-outputs case
		// relies on.
		EXPECT_EQ (h.processor ().setBusArrangements (ins.empty () ? nullptr : ins.data (), int32 (ins.size ()),
		                                             outs.empty () ? nullptr : outs.data (), int32 (outs.size ())),
		          c.result)
		    << c.what;
		auto& data = h.buffers ().data ();
		// The buffers are cut to the same counts the arrangement gave, so the next block matches
		// them and needs no re-configuration.
		data.inputs[0].numChannels = c.inputs;
		data.outputs[0].numChannels = c.outputs;
		ReferenceEngine reference (h.rate, c.inputs, c.outputs, false, kBass);
		// Counts heap allocations while it lives. Its count is read before reference.run, so only
		// the processor's block is counted.
		AllocationCounter counter;
		h.runBlock ();
		EXPECT_EQ (counter.count (), 0) << c.what;
		EXPECT_EQ (h.mainOutput (c.outputs), reference.run (h.mainInput (c.inputs))) << c.what;
	}
}

TEST (ProcessorSetup, SetBusArrangementsWithoutArrangementsOrWithBadCounts)
{
	ProcessorHarness h;
	SpeakerArrangement stereo = SpeakerArr::kStereo;
	// No arrangements at all are accepted. A negative count, or a null array with a non-zero
	// count, gives kInvalidArgument and leaves the input arrangement stereo.
	EXPECT_EQ (h.processor ().setBusArrangements (nullptr, 0, nullptr, 0), kResultTrue);
	EXPECT_EQ (h.processor ().setBusArrangements (&stereo, -1, &stereo, 1), kInvalidArgument);
	EXPECT_EQ (h.processor ().setBusArrangements (nullptr, 1, &stereo, 1), kInvalidArgument);
	SpeakerArrangement arr = 0;
	EXPECT_EQ (h.processor ().getBusArrangement (kInput, 0, arr), kResultTrue);
	EXPECT_EQ (arr, SpeakerArr::kStereo);
	// The next block gives the engine its counts again from the buffers.
	ReferenceEngine reference (h.rate, 2, 2, false, kBass);
	h.runBlock ();
	EXPECT_EQ (h.mainOutput (), reference.run (h.mainInput ()));
}

TEST (ProcessorSetup, ActivationTextsReachTheConnectedPeer)
{
	ProcessorHarness h;
	// Each activation change yields one message whose text names the call, and the peer records
	// both in order.
	auto peer = owned (new hostkit::RecordingPeer);
	ASSERT_EQ (peer->connectTo (&h.processor ()), kResultOk);
	EXPECT_EQ (h.processor ().setActive (true), kResultOk);
	EXPECT_EQ (h.processor ().setActive (false), kResultOk);
	const std::vector<std::string> expected {"VellProcessor::setActive (true)",
	                                         "VellProcessor::setActive (false)"};
	EXPECT_EQ (peer->texts (), expected);
	EXPECT_EQ (peer->messages ().size (), 2u);
}

TEST (ProcessorSetup, ActivationWithoutPeerOrHostSendsNothing)
{
	// There are two ways to send nothing: an initialized processor with no peer connected, and a
	// connected peer on a processor that was never initialized.
	auto peer = owned (new hostkit::RecordingPeer);
	{
		ProcessorHarness h;
		EXPECT_EQ (h.processor ().setActive (true), kResultOk);
	}
	{
		ProcessorHarness::Unset unset;
		ProcessorHarness h (unset);
		ASSERT_EQ (peer->connectTo (&h.processor ()), kResultOk);
		EXPECT_EQ (h.processor ().setActive (true), kResultOk); // no host context
		EXPECT_TRUE (peer->messages ().empty ());
	}
}

TEST (ProcessorSetup, ActivationLeavesTheEngineAlone)
{
	ProcessorHarness h;
	// Reference and processor see the same first block. setActive(false) then true must not reset
	// the filter memory, so the second block still matches the reference's continued run.
	ReferenceEngine reference (h.rate, 2, 2, false, kBass);
	h.runBlock ();
	reference.run (h.mainInput ());
	h.processor ().setActive (false);
	h.processor ().setActive (true);
	h.runBlock ();
	EXPECT_EQ (h.mainOutput (), reference.run (h.mainInput ()));
}

TEST (ProcessorSetup, InheritedAnswers)
{
	ProcessorHarness h;
	VellProcessor& p = h.processor ();
	// These are the base-class answers: no latency, no tail, no process-context needs,
	// kNotImplemented for setProcessing and setIoMode, and isA naming AudioEffect.
	EXPECT_EQ (p.getLatencySamples (), 0u);
	EXPECT_EQ (p.getTailSamples (), kNoTail);
	EXPECT_EQ (p.getProcessContextRequirements (), 0u);
	EXPECT_EQ (p.setProcessing (true), kNotImplemented);
	EXPECT_EQ (p.setIoMode (kAdvanced), kNotImplemented);
	EXPECT_EQ (std::string (p.isA ()), "AudioEffect");
}

} // namespace
