#pragma once

#include "tools/host/audio_clip.h"
#include "tools/host/plugin_instance.h"

#include "pluginterfaces/vst/vsttypes.h"

#include <functional>
#include <vector>

namespace host {

/** A parameter change at a time in the file, as an automation point. */
struct ParameterChange
{
	double seconds;
	Steinberg::Vst::ParamID id;
	Steinberg::Vst::ParamValue value; ///< normalized
};

/** Called after each block with the share of the clip done, 0 to 1. */
using ProgressFunction = std::function<void (double)>;

/**
 * Runs a mono or stereo clip through a started instance in blocks of at most
 * blockSize samples (a mono clip feeds both input channels, its output is
 * the left channel). Each change goes into the parameter queue of the block
 * holding its time, at its offset in that block, and to the controller as a
 * host's automation playback would; changes past the end are not applied.
 * The output has the input's rate and channel count.
 */
AudioClip render (PluginInstance& instance, const AudioClip& input, const std::vector<ParameterChange>& changes,
                  Steinberg::int32 blockSize, const ProgressFunction& progress = {});

} // namespace host
