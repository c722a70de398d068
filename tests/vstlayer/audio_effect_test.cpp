/*
 * Tests the AudioEffect base class through TwoInOneOut, a small subclass that adds a stereo main
 * input, a mono aux input and a stereo output in its constructor and exposes the protected
 * processSetup for reading. Each test gets a fresh instance from the fixture, and arrangementOf
 * reads a bus's arrangement, expecting the call to succeed. The tests cover the default setup,
 * which interfaces the object answers, the single shared reference count, the class name, the
 * fixed answers of a plain effect, bus order, setting and refusing arrangements, and what
 * setupProcessing stores.
 */
#include "vstlayer/vst/audio_effect.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

/** An effect with the usual plug-in layout: two inputs (main, aux), one output. */
class TwoInOneOut : public AudioEffect
{
public:
	TwoInOneOut ()
	{
		addAudioInput (STR16 ("Main In"), SpeakerArr::kStereo);
		// The aux bus is added with flags 0, which BusesKeepTheOrderTheyWereAddedIn reads back
		// through getBusInfo.
		addAudioInput (STR16 ("Aux In"), SpeakerArr::kMono, kAux, 0);
		addAudioOutput (STR16 ("Main Out"), SpeakerArr::kStereo);
	}
	// Lets the tests see exactly what setupProcessing stored, including the fields it copies when
	// it refuses the sample size.
	const ProcessSetup& setup () const { return processSetup; }
};

struct AudioEffectTest : ::testing::Test
{
	// owned adopts the reference that new creates, so the fixture holds a count of one;
	// ShareOneReferenceCountAcrossInterfaces depends on that.
	IPtr<TwoInOneOut> effect = owned (new TwoInOneOut);

	SpeakerArrangement arrangementOf (BusDirection dir, int32 index)
	{
		// EXPECT rather than ASSERT, so a failed query still returns 0 for the caller to compare
		// against.
		SpeakerArrangement arr = 0;
		EXPECT_EQ (effect->getBusArrangement (dir, index, arr), kResultTrue);
		return arr;
	}
};

TEST_F (AudioEffectTest, StartsWithRealtime32BitSetUpAt44100)
{
	auto fresh = owned (new TwoInOneOut);
	EXPECT_EQ (fresh->setup ().processMode, kRealtime);
	EXPECT_EQ (fresh->setup ().symbolicSampleSize, kSample32);
	EXPECT_EQ (fresh->setup ().maxSamplesPerBlock, 1024);
	EXPECT_EQ (fresh->setup ().sampleRate, 44100.0);
}

TEST_F (AudioEffectTest, AnswersProcessorInterfacesBeforeComponentOnes)
{
	// The cast goes through IAudioProcessor to pick one FUnknown base, because the object derives
	// from several interfaces.
	FUnknown* unknown = static_cast<IAudioProcessor*> (effect.get ());
	void* obj = nullptr;
	ASSERT_EQ (unknown->queryInterface (IAudioProcessor::iid, &obj), kResultOk);
	EXPECT_EQ (obj, static_cast<IAudioProcessor*> (effect.get ()));
	// Every successful query adds a reference, so each one is released to keep the count where the
	// fixture expects it.
	static_cast<FUnknown*> (obj)->release ();
	ASSERT_EQ (unknown->queryInterface (IProcessContextRequirements::iid, &obj), kResultOk);
	EXPECT_EQ (obj, static_cast<IProcessContextRequirements*> (effect.get ()));
	static_cast<FUnknown*> (obj)->release ();
	for (const FUID* iid : {&IComponent::iid, &IPluginBase::iid, &IConnectionPoint::iid, &FUnknown::iid})
	{
		ASSERT_EQ (unknown->queryInterface (*iid, &obj), kResultOk);
		static_cast<FUnknown*> (obj)->release ();
	}
	// An interface the object does not have is answered with kNoInterface, and the out pointer is
	// set to null.
	EXPECT_EQ (unknown->queryInterface (IMessage::iid, &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);
}

TEST_F (AudioEffectTest, ShareOneReferenceCountAcrossInterfaces)
{
	IAudioProcessor* processor = effect;
	// The fixture's pointer holds one reference, so addRef returns 2; releasing through IComponent
	// then returns 1, which shows that both interfaces share one count.
	EXPECT_EQ (processor->addRef (), 2u);
	EXPECT_EQ (static_cast<IComponent*> (effect.get ())->release (), 1u);
}

TEST_F (AudioEffectTest, NamesItsClassAudioEffect)
{
	EXPECT_EQ (std::string (effect->isA ()), "AudioEffect");
	EXPECT_TRUE (effect->isA ("AudioEffect"));
	EXPECT_TRUE (effect->isTypeOf ("Component"));
}

TEST_F (AudioEffectTest, FixedAnswersOfAPlainEffect)
{
	ProcessData data;
	EXPECT_EQ (effect->getLatencySamples (), 0u);
	EXPECT_EQ (effect->getTailSamples (), kNoTail);
	EXPECT_EQ (effect->getProcessContextRequirements (), 0u);
	// The base class implements neither setProcessing nor process, so a real effect must supply
	// both.
	EXPECT_EQ (effect->setProcessing (true), kNotImplemented);
	EXPECT_EQ (effect->process (data), kNotImplemented);
	EXPECT_EQ (effect->canProcessSampleSize (kSample32), kResultTrue);
	EXPECT_EQ (effect->canProcessSampleSize (kSample64), kResultFalse);
}

TEST_F (AudioEffectTest, BusesKeepTheOrderTheyWereAddedIn)
{
	ASSERT_EQ (effect->getBusCount (kAudio, kInput), 2);
	ASSERT_EQ (effect->getBusCount (kAudio, kOutput), 1);
	BusInfo info {};
	ASSERT_EQ (effect->getBusInfo (kAudio, kInput, 1, info), kResultTrue);
	EXPECT_EQ (info.busType, kAux);
	EXPECT_EQ (info.channelCount, 1);
	EXPECT_EQ (info.flags, 0u);
	EXPECT_EQ (arrangementOf (kInput, 0), SpeakerArr::kStereo);
	EXPECT_EQ (arrangementOf (kOutput, 0), SpeakerArr::kStereo);

	effect->addEventInput (STR16 ("Events"), 4);
	ASSERT_EQ (effect->getBusCount (kEvent, kInput), 1);
	ASSERT_EQ (effect->getBusInfo (kEvent, kInput, 0, info), kResultTrue);
	EXPECT_EQ (info.channelCount, 4);
}

TEST_F (AudioEffectTest, GetBusArrangementRefusesUnknownBuses)
{
	SpeakerArrangement arr = 0;
	EXPECT_EQ (effect->getBusArrangement (kInput, 2, arr), kInvalidArgument);
	EXPECT_EQ (effect->getBusArrangement (kOutput, -1, arr), kInvalidArgument);
	// 7 is neither kInput nor kOutput, so it is refused like an out-of-range index.
	EXPECT_EQ (effect->getBusArrangement (7, 0, arr), kInvalidArgument);
}

TEST_F (AudioEffectTest, SetBusArrangementsGivesArrangementsToBusesInOrder)
{
	SpeakerArrangement ins[] = {SpeakerArr::kMono, SpeakerArr::kStereo};
	SpeakerArrangement outs[] = {SpeakerArr::k51};
	ASSERT_EQ (effect->setBusArrangements (ins, 2, outs, 1), kResultTrue);
	EXPECT_EQ (arrangementOf (kInput, 0), SpeakerArr::kMono);
	EXPECT_EQ (arrangementOf (kInput, 1), SpeakerArr::kStereo);
	EXPECT_EQ (arrangementOf (kOutput, 0), SpeakerArr::k51);

	SpeakerArrangement fewer[] = {SpeakerArr::kStereo};
	// With fewer arrangements than buses, only the leading buses change: input 1 keeps kStereo
	// from the previous call. A count of zero outputs with a null array is accepted, and the
	// output keeps k51.
	ASSERT_EQ (effect->setBusArrangements (fewer, 1, nullptr, 0), kResultTrue);
	EXPECT_EQ (arrangementOf (kInput, 0), SpeakerArr::kStereo);
	EXPECT_EQ (arrangementOf (kInput, 1), SpeakerArr::kStereo);
	EXPECT_EQ (arrangementOf (kOutput, 0), SpeakerArr::k51);
}

TEST_F (AudioEffectTest, SetBusArrangementsRefusesBadRequestsAndKeepsArrangements)
{
	SpeakerArrangement three[] = {SpeakerArr::kMono, SpeakerArr::kMono, SpeakerArr::kMono};
	SpeakerArrangement two[] = {SpeakerArr::kMono, SpeakerArr::kMono};
	struct Case
	{
		const char* what;
		SpeakerArrangement* ins;
		int32 numIns;
		SpeakerArrangement* outs;
		int32 numOuts;
		tresult expected;
	};
	// Negative counts, or a null array with a positive count, give kInvalidArgument. More
	// arrangements than there are buses (3 for 2 inputs, 2 for 1 output) give kResultFalse. The
	// loop checks that the main buses stay stereo after every case.
	const Case cases[] = {
	    {"negative input count", three, -1, two, 1, kInvalidArgument},
	    {"negative output count", three, 1, two, -1, kInvalidArgument},
	    {"missing input array", nullptr, 1, two, 1, kInvalidArgument},
	    {"missing output array", three, 1, nullptr, 1, kInvalidArgument},
	    {"three inputs", three, 3, two, 1, kResultFalse},
	    {"two outputs", three, 1, two, 2, kResultFalse},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ (effect->setBusArrangements (c.ins, c.numIns, c.outs, c.numOuts), c.expected)
		    << c.what;
		EXPECT_EQ (arrangementOf (kInput, 0), SpeakerArr::kStereo) << c.what;
		EXPECT_EQ (arrangementOf (kOutput, 0), SpeakerArr::kStereo) << c.what;
	}
}

TEST_F (AudioEffectTest, SetupProcessingStoresTheWholeSetUpFor32Bit)
{
	ProcessSetup setup {kOffline, kSample32, 256, 96000.0};
	EXPECT_EQ (effect->setupProcessing (setup), kResultOk);
	EXPECT_EQ (effect->setup ().processMode, kOffline);
	EXPECT_EQ (effect->setup ().maxSamplesPerBlock, 256);
	EXPECT_EQ (effect->setup ().sampleRate, 96000.0);
}

TEST_F (AudioEffectTest, SetupProcessingCopiesAllButTheRefusedSampleSize)
{
	ProcessSetup setup {kPrefetch, kSample64, 64, 48000.0};
	// The refused size makes the call return kResultFalse, yet mode, block size and rate are still
	// copied; only symbolicSampleSize keeps its kSample32.
	EXPECT_EQ (effect->setupProcessing (setup), kResultFalse);
	EXPECT_EQ (effect->setup ().processMode, kPrefetch);
	EXPECT_EQ (effect->setup ().symbolicSampleSize, kSample32);
	EXPECT_EQ (effect->setup ().maxSamplesPerBlock, 64);
	EXPECT_EQ (effect->setup ().sampleRate, 48000.0);
}

/** setupProcessing asks the derived class's canProcessSampleSize. */
TEST_F (AudioEffectTest, SetupProcessingAsksTheDerivedSampleSizeCheck)
{
	// Only64 accepts only kSample64, so kResultOk here shows that setupProcessing asks through the
	// virtual check rather than a fixed rule.
	struct Only64 : TwoInOneOut
	{
		tresult PLUGIN_API canProcessSampleSize (int32 size) SMTG_OVERRIDE
		{
			return size == kSample64 ? kResultTrue : kResultFalse;
		}
	};
	auto only64 = owned (new Only64);
	ProcessSetup setup {kRealtime, kSample64, 512, 44100.0};
	EXPECT_EQ (only64->setupProcessing (setup), kResultOk);
	EXPECT_EQ (only64->setup ().symbolicSampleSize, kSample64);
}

} // namespace
