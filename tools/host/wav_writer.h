#pragma once

#include "tools/host/frame_stream.h"
#include "tools/host/output_file.h"

#include <sndfile.h>

namespace host {

/**
 * A 32-bit float WAV file, so that samples keep every bit, written through
 * an OutputFile: it appears at its path only once finish () succeeds.
 */
class WavWriter : public FrameSink
{
public:
	WavWriter () = default;
	~WavWriter () override;
	WavWriter (const WavWriter&) = delete;
	WavWriter& operator= (const WavWriter&) = delete;

	/** Starts the file; false with error. */
	bool open (const std::string& path, double sampleRate, std::size_t channels, std::string& error);
	bool write (const float* interleaved, std::size_t count, std::string& error) override;
	/** Completes the header, closes the file and puts it in place; false with error, nothing left behind. */
	bool finish (std::string& error);

private:
	std::string failure (const std::string& what) const;

	OutputFile output;
	SNDFILE* file = nullptr;
};

} // namespace host
