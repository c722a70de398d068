#pragma once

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

} // namespace host
