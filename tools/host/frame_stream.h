#pragma once

#include <cstddef>
#include <string>

namespace host {

/**
 * Interleaved 32-bit frames read in order, a block at a time, from the first
 * frame to frames (). Main thread.
 */
class FrameSource
{
public:
	virtual ~FrameSource () = default;

	virtual double sampleRate () const = 0;
	virtual std::size_t channels () const = 0;
	/** The number of frames the source holds in all. */
	virtual std::size_t frames () const = 0;
	/** Fills interleaved (count times channels () floats) with the next count
	    frames; false with error when they cannot all be read. */
	virtual bool read (float* interleaved, std::size_t count, std::string& error) = 0;
};

/** Interleaved 32-bit frames written in order, a block at a time. Main thread. */
class FrameSink
{
public:
	virtual ~FrameSink () = default;

	/** Appends count frames of interleaved; false with error when they cannot all be written. */
	virtual bool write (const float* interleaved, std::size_t count, std::string& error) = 0;
};

} // namespace host
