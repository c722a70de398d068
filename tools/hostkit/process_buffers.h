#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <vector>

namespace hostkit {

/**
 * A ProcessData with its own non-interleaved 32-bit buffers: one buffer of
 * capacity samples per channel of every bus, zero-filled at construction.
 * data () is ready to pass to IAudioProcessor::process (kRealtime, kSample32,
 * numSamples = capacity, no parameter changes); callers may change any of
 * its members between calls. Not copyable: data () points into the object.
 */
class ProcessBuffers
{
public:
	/** One entry per bus: its channel count. */
	ProcessBuffers (const std::vector<Steinberg::int32>& inputChannels,
	                const std::vector<Steinberg::int32>& outputChannels, Steinberg::int32 capacity);
	ProcessBuffers (const ProcessBuffers&) = delete;
	ProcessBuffers& operator= (const ProcessBuffers&) = delete;

	Steinberg::Vst::ProcessData& data () { return processData; }

	/** numSamples of data (), at most capacity. */
	void setNumSamples (Steinberg::int32 numSamples);
	void setParameterChanges (Steinberg::Vst::IParameterChanges* inputChanges);

	Steinberg::int32 capacity () const { return samples; }
	float* input (Steinberg::int32 bus, Steinberg::int32 channel);
	float* output (Steinberg::int32 bus, Steinberg::int32 channel);

	/** Sets every sample of an input channel to value. */
	void fillInput (Steinberg::int32 bus, Steinberg::int32 channel, float value);

private:
	struct Side
	{
		std::vector<std::vector<float>> channels; ///< all channels of all buses
		std::vector<float*> pointers;             ///< per bus, consecutively
		std::vector<Steinberg::int32> firstChannel; ///< per bus, index into channels
		std::vector<Steinberg::Vst::AudioBusBuffers> buses;
	};

	static void build (Side& side, const std::vector<Steinberg::int32>& channelCounts,
	                   Steinberg::int32 capacity);
	static float* channelOf (Side& side, Steinberg::int32 bus, Steinberg::int32 index);

	Steinberg::int32 samples;
	Side inputs;
	Side outputs;
	Steinberg::Vst::ProcessData processData {};
};

} // namespace hostkit
