#pragma once

#include "command_run.h"

#include "tools/host/audio_clip.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/renderer.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <string>
#include <vector>

namespace tools_test {

/** Normalized values of "Correction Mode" and "Bypass", by their command-line names. */
constexpr double kBass = 0.0, kMedium = 0.5, kFast = 1.0;
constexpr double kOff = 0.0, kOn = 1.0;
/** Parameter IDs as the controller reports them. */
constexpr Steinberg::Vst::ParamID kBypassId = 0, kModeId = 1;

/** A sine over a DC offset with a little deterministic noise, so that every sample differs. */
host::AudioClip testSignal (double sampleRate, std::size_t channels, std::size_t frames);

/** Writes clip as a sound file of format (SF_FORMAT_...); false on failure. */
bool writeSoundFile (const std::string& path, const host::AudioClip& clip, int format);
/** The file as 32-bit float channels; an empty clip when it cannot be read. */
host::AudioClip readSoundFile (const std::string& path);

/** Both state streams of an instance. */
struct SavedStates
{
	host::Bytes processor;
	host::Bytes controller;
};

/**
 * Renders as the host always has, with the whole clip in memory: a fresh
 * instance of the built bundle (restored from `initial` when given), blocks of
 * blockSize samples taken one after another, each change in the queue of the
 * block holding its frame (seconds times rate, rounded) and passed to the
 * controller. `final` receives the states after the render.
 */
host::AudioClip referenceRender (const host::AudioClip& input, const std::vector<host::ParameterChange>& changes,
                                 Steinberg::int32 blockSize, const SavedStates* initial = nullptr,
                                 SavedStates* final = nullptr);

std::string bundlePath ();

/** Runs the built quorvel-host with these arguments. */
CommandResult runHost (const std::vector<std::string>& arguments, CommandLimits limits = {});

/** A test with a folder of its own for files, removed afterwards. */
class RenderTest : public testing::Test
{
protected:
	void SetUp () override;
	void TearDown () override;

	std::string pathOf (const std::string& name) const { return folder + "/" + name; }
	/** The names of the files in the folder, sorted. */
	std::vector<std::string> folderEntries () const;

	std::string folder;
};

} // namespace tools_test
