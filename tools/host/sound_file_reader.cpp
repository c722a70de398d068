/*
 * Reads a sound file through libsndfile as a FrameSource. open fills the format info that
 * sampleRate, channels and frames report, read pulls frames in sequence, and the destructor closes
 * the handle.
 */
#include "tools/host/sound_file_reader.h"

namespace host {

SoundFileReader::~SoundFileReader ()
{
	if (file)
		sf_close (file);
}

bool SoundFileReader::open (const std::string& filePath, std::string& error)
{
	path = filePath;
	// Cleared first so that a failed open reports zero frames, channels and rate.
	info = {};
	file = sf_open (path.c_str (), SFM_READ, &info);
	if (!file)
	{
		// With a null handle, sf_strerror describes the last failed open.
		error = "cannot read " + path + ": " + sf_strerror (nullptr);
		return false;
	}
	return true;
}

bool SoundFileReader::read (float* interleaved, std::size_t count, std::string& error)
{
	const auto wanted = static_cast<sf_count_t> (count);
	// A short read counts as a failure even when the library records no error; the message then
	// names only the path.
	if (sf_readf_float (file, interleaved, wanted) == wanted)
		return true;
	error = "cannot read all of " + path;
	if (sf_error (file) != SF_ERR_NO_ERROR)
		error += std::string (": ") + sf_strerror (file);
	return false;
}

} // namespace host
