/*
 * Builds one channel of a 0.5-amplitude 440 Hz sine raised by 0.25, computed in double and stored
 * as float, then copies it into both stereo channels.
 */
#include "tools/host/audio_clip.h"

#include <cmath>

namespace host {

AudioClip demoSignal ()
{
	constexpr double kRate = 48000.;
	constexpr double kFrequency = 440.;
	constexpr double kAmplitude = 0.5;
	constexpr double kOffset = 0.25;
	const double pi = std::acos (-1.);

	AudioClip clip;
	clip.sampleRate = kRate;
	// A length of kRate samples makes exactly one second, 48000 frames.
	std::vector<float> channel (static_cast<std::size_t> (kRate));
	for (std::size_t i = 0; i < channel.size (); ++i)
		channel[i] = static_cast<float> (kAmplitude * std::sin (2. * pi * kFrequency * static_cast<double> (i) / kRate) + kOffset);
	clip.channels = {channel, channel};
	return clip;
}

} // namespace host
