#include "source/processor/processor_state.h"

#include "base/source/fstreamer.h"

using namespace Steinberg;

namespace {

/** One write of all size bytes; false when the stream refuses it or reports fewer. */
bool writeAll (IBStream& stream, void* bytes, int32 size)
{
	int32 written = size; // a stream that does not report a count wrote all
	return stream.write (bytes, size, &written) == kResultOk && written == size;
}

} // namespace

bool readProcessorState (IBStream& stream, ProcessorState& state)
{
	IBStreamer streamer (&stream, kLittleEndian);
	ProcessorState read;
	if (!streamer.readInt32 (read.bypass) || !streamer.readFloat (read.modeNormalized))
		return false;
	state = read;
	return true;
}

bool writeProcessorState (IBStream& stream, const ProcessorState& state)
{
	int32 bypass = state.bypass;
	float mode = state.modeNormalized;
	if (BYTEORDER != kLittleEndian)
	{
		SWAP_32 (bypass);
		SWAP_32 (mode);
	}
	return writeAll (stream, &bypass, sizeof (bypass)) && writeAll (stream, &mode, sizeof (mode));
}
