// A whole VellProcessor::process call beside the engine alone, on the same
// audio: stereo, 512 frames, 48 kHz, no crossfade running. The process call
// also reads parameter queues (the mode in force and an unknown parameter),
// so the difference between the two is the processor's own overhead.

#include "ratio_report.h"
#include "source/dsp/dc_offset_filter.h"
#include "source/processor/parameter_ids.h"
#include "source/processor/vell_processor.h"
#include "tools/hostkit/hostkit.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int frames = 512;
constexpr float rate = 48000.f;

void fillSignal (hostkit::ProcessBuffers& audio)
{
	for (int channel = 0; channel < 2; ++channel)
		for (int k = 0; k < frames; ++k)
			audio.input (0, channel)[k] = 0.2f + 0.5f * std::sin (0.01f * k * (channel + 1));
}

void ProcessorEngineAlone (benchmark::State& state)
{
	hostkit::ProcessBuffers audio ({2}, {2}, frames);
	fillSignal (audio);
	DcOffsetFilter engine;
	engine.setSampleRate (rate);
	engine.setInputChannelCount (2);
	engine.setOutputChannelCount (2);
	AudioBusBuffers& in = audio.data ().inputs[0];
	AudioBusBuffers& out = audio.data ().outputs[0];
	for (auto _ : state)
	{
		engine.process (in.channelBuffers32, out.channelBuffers32, frames);
		benchmark::ClobberMemory ();
	}
	state.SetItemsProcessed (state.iterations () * frames);
}

void ProcessorProcessCall (benchmark::State& state)
{
	auto host = owned (new hostkit::HostContext);
	auto processor = owned (new VellProcessor);
	processor->initialize (static_cast<IHostApplication*> (host.get ()));
	ProcessSetup setup {kRealtime, kSample32, frames, rate};
	processor->setupProcessing (setup);
	SpeakerArrangement stereo = SpeakerArr::kStereo;
	processor->setBusArrangements (&stereo, 1, &stereo, 1);

	hostkit::ProcessBuffers audio ({2, 2}, {2}, frames);
	fillSignal (audio);
	hostkit::ParameterChanges changes;
	changes.add (kCorrectionModeId, 0.0, 0);
	changes.add (kCorrectionModeId, 0.0, 256);
	changes.add (7, 0.5);
	audio.setParameterChanges (&changes);

	for (auto _ : state)
	{
		processor->process (audio.data ());
		benchmark::ClobberMemory ();
	}
	state.SetItemsProcessed (state.iterations () * frames);
	processor->terminate ();
}

BENCHMARK (ProcessorEngineAlone);
BENCHMARK (ProcessorProcessCall);

const bool ratiosDeclared = [] {
	declareRatio ("ProcessorProcessCall", "ProcessorEngineAlone", 1.1);
	return true;
}();

} // namespace
