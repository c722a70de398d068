/*
 * Builds the host-owned audio buffers behind a ProcessData. For each side, build allocates one
 * zeroed vector per channel and a flat array of their pointers. Each bus record then points at its
 * own slice of that array. processData points at the bus records, so the vectors must keep their
 * size after construction. input, output and fillInput find a channel through the bus's
 * first-channel index.
 */
#include "tools/hostkit/process_buffers.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace hostkit {

ProcessBuffers::ProcessBuffers (const std::vector<int32>& inputChannels,
                                const std::vector<int32>& outputChannels, int32 capacity)
: samples (capacity)
{
	build (inputs, inputChannels, capacity);
	build (outputs, outputChannels, capacity);

	processData.processMode = kRealtime;
	processData.symbolicSampleSize = kSample32;
	processData.numSamples = capacity;
	processData.numInputs = static_cast<int32> (inputs.buses.size ());
	processData.numOutputs = static_cast<int32> (outputs.buses.size ());
	// A side with no buses leaves its pointer null.
	processData.inputs = inputs.buses.empty () ? nullptr : inputs.buses.data ();
	processData.outputs = outputs.buses.empty () ? nullptr : outputs.buses.data ();
}

void ProcessBuffers::build (Side& side, const std::vector<int32>& channelCounts, int32 capacity)
{
	int32 total = 0;
	for (int32 count : channelCounts)
		total += count;
	// Channel counts of {2, 1} give three vectors of capacity zeros.
	side.channels.assign (total, std::vector<float> (capacity, 0.f));
	side.pointers.resize (total);
	for (int32 i = 0; i < total; ++i)
		side.pointers[i] = side.channels[i].data ();

	side.buses.resize (channelCounts.size ());
	side.firstChannel.resize (channelCounts.size ());
	int32 first = 0;
	for (size_t bus = 0; bus < channelCounts.size (); ++bus)
	{
		AudioBusBuffers& buffers = side.buses[bus];
		buffers.numChannels = channelCounts[bus];
		buffers.silenceFlags = 0;
		// With {2, 1}, bus 0 uses pointers 0 and 1 and bus 1 uses pointer 2. A bus with zero
		// channels gets a null array.
		buffers.channelBuffers32 = channelCounts[bus] > 0 ? side.pointers.data () + first : nullptr;
		side.firstChannel[bus] = first;
		first += channelCounts[bus];
	}
}

float* ProcessBuffers::channelOf (Side& side, int32 bus, int32 index)
{
	// at throws std::out_of_range for a bus, or a flat channel index, beyond the vectors.
	return side.channels.at (side.firstChannel.at (bus) + index).data ();
}

void ProcessBuffers::setNumSamples (int32 numSamples)
{
	// The count is clamped to capacity: 600 with a capacity of 512 gives 512.
	processData.numSamples = std::min (numSamples, samples);
}

void ProcessBuffers::setParameterChanges (IParameterChanges* inputChanges)
{
	// Stored as a plain pointer without a reference, so the caller keeps the changes alive.
	processData.inputParameterChanges = inputChanges;
}

float* ProcessBuffers::input (int32 bus, int32 channel)
{
	return channelOf (inputs, bus, channel);
}

float* ProcessBuffers::output (int32 bus, int32 channel)
{
	return channelOf (outputs, bus, channel);
}

void ProcessBuffers::fillInput (int32 bus, int32 channel, float value)
{
	float* samplesOfChannel = input (bus, channel);
	// Fills the full capacity, whatever numSamples currently is.
	std::fill (samplesOfChannel, samplesOfChannel + samples, value);
}

} // namespace hostkit
