#pragma once

#include "tools/host/audio_clip.h"
#include "tools/host/frame_stream.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/render_statistics.h"

#include "pluginterfaces/vst/vsttypes.h"

#include <functional>
#include <string>
#include <vector>

namespace host {

/** A parameter change at a time in the file, as an automation point. */
struct ParameterChange
{
	double seconds;
	Steinberg::Vst::ParamID id;
	Steinberg::Vst::ParamValue value; ///< normalized
};

/** Called after each stretch of blocks with the share of the input done, 0 to 1. */
using ProgressFunction = std::function<void (double)>;

/** What a render reports while it runs; either may be left empty. */
struct RenderObservers
{
	RenderStatistics* statistics = nullptr;
	ProgressFunction progress;
};

/**
 * Runs a mono or stereo source through a started instance in blocks of at
 * most blockSize samples (a mono source feeds both input channels, its
 * output is the left channel), writing to output unless it is null. Each
 * change goes into the parameter queue of the block holding its time, at its
 * offset in that block, and to the controller as a host's automation
 * playback would; changes past the end are not applied. Memory use depends
 * on blockSize, not on the source's length. False with error when reading or
 * writing fails; the output then ends somewhere before the end.
 */
bool render (PluginInstance& instance, FrameSource& input, FrameSink* output,
             const std::vector<ParameterChange>& changes, Steinberg::int32 blockSize,
             const RenderObservers& observers, std::string& error);

/** The same over a whole clip held in memory; the output has the input's rate and channel count. */
AudioClip render (PluginInstance& instance, const AudioClip& input, const std::vector<ParameterChange>& changes,
                  Steinberg::int32 blockSize);

} // namespace host
