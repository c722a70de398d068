/*
 * Writes a float WAV onto an OutputFile's descriptor. open starts the OutputFile and has
 * libsndfile write to that descriptor, write appends frames, and finish updates the header, closes
 * the library handle and commits the OutputFile. Only a successful commit puts the file at its
 * path.
 */
#include "tools/host/wav_writer.h"

namespace host {

WavWriter::~WavWriter ()
{
	if (file)
		sf_close (file);
}

std::string WavWriter::failure (const std::string& what) const
{
	// With file still null after a failed open, sf_strerror describes that open.
	return what + " " + output.path () + ": " + sf_strerror (file);
}

bool WavWriter::open (const std::string& path, double sampleRate, std::size_t channels, std::string& error)
{
	if (!output.open (path, error))
		return false;
	SF_INFO info {};
	info.samplerate = static_cast<int> (sampleRate);
	info.channels = static_cast<int> (channels);
	info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
	// SF_FALSE keeps libsndfile from closing the descriptor, which output still owns.
	file = sf_open_fd (output.descriptor (), SFM_WRITE, &info, SF_FALSE);
	if (!file)
	{
		error = failure ("cannot write");
		return false;
	}
	return true;
}

bool WavWriter::write (const float* interleaved, std::size_t count, std::string& error)
{
	const auto frames = static_cast<sf_count_t> (count);
	if (sf_writef_float (file, interleaved, frames) == frames)
		return true;
	error = failure ("cannot write all of");
	return false;
}

bool WavWriter::finish (std::string& error)
{
	// The header is written now, while a failure can still be seen: closing
	// writes it again unchanged but reports no error.
	sf_command (file, SFC_UPDATE_HEADER_NOW, nullptr, 0);
	const bool complete = sf_error (file) == SF_ERR_NO_ERROR;
	if (!complete)
		error = failure ("cannot write the header of");
	sf_close (file);
	// Cleared so that the destructor does not close the handle a second time.
	file = nullptr;
	// The && skips the commit when the header failed, so no file is put in place.
	return complete && output.commit (error);
}

} // namespace host
