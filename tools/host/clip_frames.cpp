/*
 * Moves audio between a clip's per-channel vectors and interleaved frame buffers. ClipSource
 * copies out consecutive frames from a position that advances with each read. ClipSink appends
 * incoming frames to vectors whose channel count is fixed when it is built.
 */
#include "tools/host/audio_clip.h"

namespace host {

bool ClipSource::read (float* interleaved, std::size_t count, std::string& error)
{
	// Position only grows on success and never passes the frame count, so this unsigned
	// subtraction cannot wrap. A request beyond the remaining frames fails and reads nothing.
	if (count > clip.frames () - position)
	{
		error = "the clip has fewer frames than asked for";
		return false;
	}
	const std::size_t channelCount = clip.channels.size ();
	for (std::size_t frame = 0; frame < count; ++frame)
		for (std::size_t c = 0; c < channelCount; ++c)
			interleaved[frame * channelCount + c] = clip.channels[c][position + frame];
	position += count;
	return true;
}

ClipSink::ClipSink (double sampleRate, std::size_t channels)
{
	collected.sampleRate = sampleRate;
	collected.channels.resize (channels);
}

// Never fails, so the error text is left untouched.
bool ClipSink::write (const float* interleaved, std::size_t count, std::string&)
{
	const std::size_t channelCount = collected.channels.size ();
	for (std::size_t c = 0; c < channelCount; ++c)
		for (std::size_t frame = 0; frame < count; ++frame)
			collected.channels[c].push_back (interleaved[frame * channelCount + c]);
	return true;
}

} // namespace host
