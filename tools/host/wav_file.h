#pragma once

#include "tools/host/audio_clip.h"

#include <string>

namespace host {

/** Reads any sound file libsndfile knows into 32-bit float channels; false with error on failure. */
bool readSoundFile (const std::string& path, AudioClip& clip, std::string& error);

/** Writes clip as a 32-bit float WAV file, so that samples keep every bit; false with error on failure. */
bool writeWavFile (const std::string& path, const AudioClip& clip, std::string& error);

} // namespace host
