#pragma once

#include "source/processor/vell_processor.h"
#include "tests/fuzz/fuzz_check.h"
#include "tools/hostkit/hostkit.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdint>
#include <cstring>

/**
 * A processor as a host holds it after loading: created by its create
 * function, initialized with a host context, set up at 48 kHz with stereo
 * main buses. Terminated and released on destruction.
 */
class ProcessorRig
{
public:
	ProcessorRig ()
	{
		processor->initialize (context);
		Steinberg::Vst::ProcessSetup setup {Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, 48000.};
		processor->setupProcessing (setup);
		Steinberg::Vst::SpeakerArrangement stereo[2] = {Steinberg::Vst::SpeakerArr::kStereo,
		                                                Steinberg::Vst::SpeakerArr::kStereo};
		processor->setBusArrangements (stereo, 2, stereo, 1);
	}
	~ProcessorRig () { processor->terminate (); }

	VellProcessor& operator* () { return *processor; }
	VellProcessor* operator-> () { return processor.get (); }

	/** What getState writes; the processor must answer kResultOk and write 8 bytes. */
	hostkit::Bytes state ()
	{
		auto stream = hostkit::emptyStream ();
		const Steinberg::tresult result = processor->getState (stream);
		hostkit::Bytes bytes = hostkit::bytesOf (*stream);
		FUZZ_REQUIRE (result == Steinberg::kResultOk && bytes.size () == 8);
		return bytes;
	}

private:
	Steinberg::IPtr<hostkit::HostContext> context = Steinberg::owned (new hostkit::HostContext);
	Steinberg::IPtr<VellProcessor> processor = Steinberg::owned (static_cast<VellProcessor*> (
	    static_cast<Steinberg::Vst::IAudioProcessor*> (VellProcessor::createInstance (nullptr))));
};

/** The 8 state bytes for a bypass flag and a mode value, as getState writes them. */
inline hostkit::Bytes stateBytes (bool bypass, float modeNormalized)
{
	hostkit::Bytes bytes (8, 0);
	bytes[0] = bypass ? 1 : 0;
	std::memcpy (&bytes[4], &modeNormalized, 4);
	return bytes;
}
