#pragma once

#include "tools/host/frame_stream.h"

#include <cstddef>
#include <vector>

namespace host {

/** Non-interleaved 32-bit audio: channels[c][frame], all channels of one length. */
struct AudioClip
{
	double sampleRate = 0.;
	std::vector<std::vector<float>> channels;

	std::size_t frames () const { return channels.empty () ? 0 : channels.front ().size (); }
};

/** The built-in demo signal: 1 s of 48 kHz stereo, a 440 Hz sine at 0.5 plus a DC offset of 0.25. */
AudioClip demoSignal ();

/** A clip read as frames; the clip must outlive the source. */
class ClipSource : public FrameSource
{
public:
	explicit ClipSource (const AudioClip& clip) : clip (clip) {}

	double sampleRate () const override { return clip.sampleRate; }
	std::size_t channels () const override { return clip.channels.size (); }
	std::size_t frames () const override { return clip.frames (); }
	bool read (float* interleaved, std::size_t count, std::string& error) override;

private:
	const AudioClip& clip;
	std::size_t position = 0;
};

/** Frames collected into a clip of the given rate and channel count, owned by the sink. */
class ClipSink : public FrameSink
{
public:
	ClipSink (double sampleRate, std::size_t channels);

	bool write (const float* interleaved, std::size_t count, std::string& error) override;
	const AudioClip& clip () const { return collected; }

private:
	AudioClip collected;
};

} // namespace host
