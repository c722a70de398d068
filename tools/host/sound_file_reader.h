#pragma once

#include "tools/host/frame_stream.h"

#include <sndfile.h>

namespace host {

/** Any sound file libsndfile knows, read as 32-bit float frames. */
class SoundFileReader : public FrameSource
{
public:
	SoundFileReader () = default;
	~SoundFileReader () override;
	SoundFileReader (const SoundFileReader&) = delete;
	SoundFileReader& operator= (const SoundFileReader&) = delete;

	/** False with error when the file cannot be opened as a sound file. */
	bool open (const std::string& path, std::string& error);

	double sampleRate () const override { return static_cast<double> (info.samplerate); }
	std::size_t channels () const override { return static_cast<std::size_t> (info.channels); }
	std::size_t frames () const override { return static_cast<std::size_t> (info.frames); }
	bool read (float* interleaved, std::size_t count, std::string& error) override;

private:
	std::string path;
	SF_INFO info {};
	SNDFILE* file = nullptr;
};

} // namespace host
