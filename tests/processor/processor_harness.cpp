/*
 * Drives one VellProcessor as a host would: blocks of testSignal on a running clock with queued
 * parameter changes, and copies of the last block's main buses. It also saves and restores state
 * as byte vectors, and checks the processing path by comparing a block bit for bit with fresh
 * ReferenceEngine runs.
 */
#include "processor_harness.h"

#include <cmath>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

float testSignal (int channel, long long sampleIndex)
{
	// Channel 1 sits on 0.2 instead of 0.3, and its tone advances at twice channel 0's phase rate,
	// so the two channels carry different signals.
	const double phase = 0.013 * static_cast<double> (sampleIndex) * (channel + 1);
	return static_cast<float> (0.3 - 0.1 * channel + 0.25 * std::sin (phase));
}

ReferenceEngine::ReferenceEngine (float rate, int inputs, int outputs, bool bypass, int mode)
: outputCount (outputs)
{
	engine.setSampleRate (rate);
	engine.setInputChannelCount (inputs);
	engine.setOutputChannelCount (outputs);
	engine.setBypass (bypass);
	engine.setMode (mode);
	engine.applyChange ();
}

Channels ReferenceEngine::run (const Channels& input)
{
	// The input is copied because the engine takes writable pointers; the frame count comes from
	// the first channel.
	Channels in = input;
	const int frames = static_cast<int> (in.front ().size ());
	Channels out (outputCount, std::vector<float> (frames, 0.f));
	std::vector<float*> inPointers, outPointers;
	for (auto& channel : in)
		inPointers.push_back (channel.data ());
	for (auto& channel : out)
		outPointers.push_back (channel.data ());
	engine.process (inPointers.data (), outPointers.data (), frames);
	return out;
}

// Sets 44100 Hz, which the other constructor then overwrites with its argument.
ProcessorHarness::ProcessorHarness (Unset)
: rate (44100.f)
, context (owned (new hostkit::HostContext))
, vell (owned (new VellProcessor))
, audio ({2, 2}, {2}, blockSize)
{
}

ProcessorHarness::ProcessorHarness (float sampleRate) : ProcessorHarness (Unset {})
{
	rate = sampleRate;
	vell->initialize (static_cast<IHostApplication*> (context.get ()));
	// The maximum block size given is blockSize, the size every runBlock uses.
	ProcessSetup setup {kRealtime, kSample32, blockSize, sampleRate};
	vell->setupProcessing (setup);
	SpeakerArrangement in = SpeakerArr::kStereo, out = SpeakerArr::kStereo;
	vell->setBusArrangements (&in, 1, &out, 1);
}

ProcessorHarness::~ProcessorHarness ()
{
	vell->terminate ();
}

tresult ProcessorHarness::runBlock ()
{
	for (int channel = 0; channel < 2; ++channel)
	{
		float* samples = audio.input (0, channel);
		for (int k = 0; k < blockSize; ++k)
			samples[k] = testSignal (channel, clock + k);
	}
	audio.setParameterChanges (&queues);
	const tresult result = vell->process (audio.data ());
	// Clearing the queues after process applies each queued change in one block only.
	queues.clear ();
	clock += blockSize;
	return result;
}

void ProcessorHarness::settle ()
{
	// At 48000 Hz: 0.3 × 48000 = 14400 frames, 14400 / 256 = 56, and 1 more gives 57 blocks, or
	// 14592 frames, at least 0.3 s.
	const int blocks = static_cast<int> (0.3f * rate) / blockSize + 1;
	for (int i = 0; i < blocks; ++i)
		runBlock ();
}

static Channels copyChannels (hostkit::ProcessBuffers& audio, bool input, int channels, int frames)
{
	Channels result;
	for (int channel = 0; channel < channels; ++channel)
	{
		const float* samples = input ? audio.input (0, channel) : audio.output (0, channel);
		result.emplace_back (samples, samples + frames);
	}
	return result;
}

Channels ProcessorHarness::mainInput (int channels)
{
	return copyChannels (audio, true, channels, blockSize);
}

Channels ProcessorHarness::mainOutput (int channels)
{
	return copyChannels (audio, false, channels, blockSize);
}

// memcmp compares bits, so 0.0 and -0.0 differ, while NaNs with equal bits match.
static bool sameBits (const Channels& a, const Channels& b)
{
	if (a.size () != b.size ())
		return false;
	for (size_t channel = 0; channel < a.size (); ++channel)
		if (a[channel].size () != b[channel].size () ||
		    std::memcmp (a[channel].data (), b[channel].data (), a[channel].size () * sizeof (float)) != 0)
			return false;
	return true;
}

std::string ProcessorHarness::path (float referenceRate)
{
	SpeakerArrangement in = SpeakerArr::kStereo, out = SpeakerArr::kStereo;
	// The block after re-applying the stereo arrangements is compared with fresh references, which
	// match only if the channel states start from rest.
	vell->setBusArrangements (&in, 1, &out, 1);
	runBlock ();
	const Channels input = mainInput ();
	const Channels output = mainOutput ();
	// Bypass is tested first, as output identical to input; modes 0 to 2 then map to the names in
	// order.
	if (sameBits (output, input))
		return "bypass";
	const char* names[] = {"bass", "medium", "fast"};
	for (int mode = 0; mode < 3; ++mode)
		if (sameBits (output, ReferenceEngine (referenceRate, 2, 2, false, mode).run (input)))
			return names[mode];
	return "changing";
}

hostkit::Bytes ProcessorHarness::state ()
{
	auto stream = hostkit::emptyStream ();
	vell->getState (stream);
	return hostkit::bytesOf (*stream);
}

tresult ProcessorHarness::restore (const hostkit::Bytes& bytes)
{
	return vell->setState (hostkit::streamOf (bytes));
}

hostkit::Bytes stateBytes (int32 bypass, float mode)
{
	// The int32 and the float are copied in host byte order.
	hostkit::Bytes bytes (8);
	std::memcpy (bytes.data (), &bypass, 4);
	std::memcpy (bytes.data () + 4, &mode, 4);
	return bytes;
}

float modeOf (const hostkit::Bytes& state)
{
	float mode = 0.f;
	// A state shorter than 8 bytes gives 0.
	if (state.size () >= 8)
		std::memcpy (&mode, state.data () + 4, 4);
	return mode;
}

uint32_t bitsOf (float value)
{
	uint32_t bits = 0;
	std::memcpy (&bits, &value, 4);
	return bits;
}

float floatOfBits (uint32_t bits)
{
	float value = 0.f;
	std::memcpy (&value, &bits, 4);
	return value;
}
