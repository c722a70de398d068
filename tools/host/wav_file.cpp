/*
 * Converts between whole sound files and AudioClip's per-channel vectors through libsndfile.
 * Reading loads every frame interleaved and then splits it into channels. Writing interleaves the
 * channels and writes them as one 32-bit float WAV in a single call.
 */
#include "tools/host/wav_file.h"

#include <sndfile.h>

#include <vector>

namespace host {

bool readSoundFile (const std::string& path, AudioClip& clip, std::string& error)
{
	SF_INFO info {};
	SNDFILE* file = sf_open (path.c_str (), SFM_READ, &info);
	if (!file)
	{
		error = "cannot read " + path + ": " + sf_strerror (nullptr);
		return false;
	}
	const auto channels = static_cast<std::size_t> (info.channels);
	// The whole file is held at once, frames times channels floats.
	std::vector<float> interleaved (static_cast<std::size_t> (info.frames) * channels);
	const sf_count_t read = sf_readf_float (file, interleaved.data (), info.frames);
	// Closed before the check, so the failure path also releases the handle.
	sf_close (file);
	// The clip is filled only after this check, so a failed read leaves it unchanged.
	if (read != info.frames)
	{
		error = "cannot read all of " + path;
		return false;
	}
	clip.sampleRate = info.samplerate;
	// Frame f of channel c sits at f * channels + c: in stereo, the right sample of frame 3 is at
	// index 7.
	clip.channels.assign (channels, std::vector<float> (static_cast<std::size_t> (info.frames)));
	for (std::size_t frame = 0; frame < static_cast<std::size_t> (info.frames); ++frame)
		for (std::size_t c = 0; c < channels; ++c)
			clip.channels[c][frame] = interleaved[frame * channels + c];
	return true;
}

bool writeWavFile (const std::string& path, const AudioClip& clip, std::string& error)
{
	SF_INFO info {};
	// The rate is truncated to an int, so 44100.5 becomes 44100.
	info.samplerate = static_cast<int> (clip.sampleRate);
	info.channels = static_cast<int> (clip.channels.size ());
	info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
	SNDFILE* file = sf_open (path.c_str (), SFM_WRITE, &info);
	if (!file)
	{
		error = "cannot write " + path + ": " + sf_strerror (nullptr);
		return false;
	}
	const std::size_t channels = clip.channels.size ();
	std::vector<float> interleaved (clip.frames () * channels);
	for (std::size_t frame = 0; frame < clip.frames (); ++frame)
		for (std::size_t c = 0; c < channels; ++c)
			interleaved[frame * channels + c] = clip.channels[c][frame];
	const auto frames = static_cast<sf_count_t> (clip.frames ());
	// A short write is reported after closing, and the partly written file stays at path.
	const bool complete = sf_writef_float (file, interleaved.data (), frames) == frames;
	sf_close (file);
	if (!complete)
		error = "cannot write all of " + path;
	return complete;
}

} // namespace host
