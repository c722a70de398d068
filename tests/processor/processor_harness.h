#pragma once

#include "source/processor/parameter_ids.h"
#include "source/processor/vell_processor.h"
#include "tools/hostkit/hostkit.h"

#include <cstdint>
#include <string>
#include <vector>

using Channels = std::vector<std::vector<float>>;

/** The test signal: a DC offset under a tone, different on every channel. */
float testSignal (int channel, long long sampleIndex);

/**
 * An engine driven directly, as a reference for what the processor's output
 * should be: fresh channel states, the path and mode in force, no crossfade.
 */
class ReferenceEngine
{
public:
	ReferenceEngine (float rate, int inputs, int outputs, bool bypass, int mode);
	/** Runs one block; the states carry on to the next call. */
	Channels run (const Channels& input);

private:
	DcOffsetFilter engine;
	int outputCount;
};

/**
 * One initialised processor at 48 kHz with stereo main buses, a stereo aux
 * input and blocks of blockSize frames, fed with testSignal on a running clock.
 */
class ProcessorHarness
{
public:
	static constexpr int blockSize = 256;

	/** initialize + setupProcessing (rate) + stereo/stereo arrangements. */
	explicit ProcessorHarness (float rate = 48000.f);
	/** Only constructed: no initialize, no set-up. */
	struct Unset {};
	explicit ProcessorHarness (Unset);
	~ProcessorHarness ();

	VellProcessor& processor () { return *vell; }
	hostkit::HostContext& host () { return *context; }
	hostkit::ProcessBuffers& buffers () { return audio; }
	hostkit::ParameterChanges& changes () { return queues; }

	/** Fills the main inputs from the clock, runs one block with the queues
	    (then empties them) and advances the clock. */
	Steinberg::tresult runBlock ();
	/** Runs plain blocks for 0.3 s, long enough for any crossfade to end. */
	void settle ();

	/** The main inputs and outputs of the last block, per channel. */
	Channels mainInput (int channels = 2);
	Channels mainOutput (int channels = 2);

	/**
	 * What the engine runs, seen in one block's audio after the channel states
	 * restart: "bypass", "bass", "medium", "fast", or "changing" when the block
	 * matches none of them exactly (a crossfade scales it). referenceRate is
	 * the rate the engine is expected to run at.
	 */
	std::string path (float referenceRate);
	std::string path () { return path (rate); }

	hostkit::Bytes state ();
	Steinberg::tresult restore (const hostkit::Bytes& bytes);

	float rate;

private:
	Steinberg::IPtr<hostkit::HostContext> context;
	Steinberg::IPtr<VellProcessor> vell;
	hostkit::ProcessBuffers audio;
	hostkit::ParameterChanges queues;
	long long clock = 0;
};

/** The 8 state bytes of an int32 bypass and a float32 mode, little-endian. */
hostkit::Bytes stateBytes (Steinberg::int32 bypass, float mode);
/** The float at offset 4 of a state. */
float modeOf (const hostkit::Bytes& state);

/** A float's bits, and the float of given bits, for values compared bit for bit. */
uint32_t bitsOf (float value);
float floatOfBits (uint32_t bits);
