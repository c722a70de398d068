/*
 * Shared helpers for render tests: a repeatable test signal, libsndfile reading and writing of
 * clips, an in-process reference render of the built bundle, a runner for the command-line host,
 * and a temporary folder for each test. referenceRender loads optional states before start,
 * processes block by block through renderBlocks with parameter changes placed at their frame, and
 * saves states after stop. RenderTest::SetUp makes the folder, and TearDown removes the entries
 * folderEntries lists and then the folder.
 */
#include "render_fixture.h"

#include "tools/host/plugin_module.h"
#include "tools/hostkit/parameter_changes.h"
#include "tools/hostkit/process_buffers.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace tools_test {

namespace {

std::string buildDir ()
{
	const char* dir = std::getenv ("QUORVEL_BUILD_DIR");
	return dir ? dir : ".";
}

// Every bus is set up as stereo. Each block copies input into input bus 0, with a mono clip
// feeding both channels through the min index, queues the changes that fall in the block and also
// sets them on the controller, processes, and copies out the clip's channels from output bus 0.
void renderBlocks (host::PluginInstance& instance, const host::AudioClip& input,
                   const std::vector<host::ParameterChange>& changes, int32 blockSize, host::AudioClip& output)
{
	constexpr int32 kStereo = 2;
	const std::size_t frames = input.frames ();
	const std::size_t channels = input.channels.size ();
	hostkit::ProcessBuffers buffers (std::vector<int32> (static_cast<size_t> (instance.busCount (kInput)), kStereo),
	                                 std::vector<int32> (static_cast<size_t> (instance.busCount (kOutput)), kStereo),
	                                 blockSize);
	buffers.data ().processMode = kOffline;
	auto queues = owned (new hostkit::ParameterChanges);
	buffers.setParameterChanges (queues);
	output.sampleRate = input.sampleRate;
	output.channels.assign (channels, std::vector<float> (frames));
	for (std::size_t start = 0; start < frames; start += static_cast<std::size_t> (blockSize))
	{
		// The last block may be shorter: 48000 frames at block size 512 give 93 full blocks and
		// one of 384.
		const auto count = static_cast<int32> (std::min (frames - start, static_cast<std::size_t> (blockSize)));
		buffers.setNumSamples (count);
		for (int32 c = 0; c < kStereo; ++c)
			std::copy_n (input.channels[std::min (static_cast<std::size_t> (c), channels - 1)].begin () + start, count,
			             buffers.input (0, c));
		// Queues are cleared for each block, so a change is sent only in the block that holds its
		// frame.
		queues->clear ();
		for (const auto& change : changes)
		{
			// A change at 0.5 s at 48 kHz lands on frame 24000; with 512-frame blocks that is the
			// block starting at 23552, at offset 448.
			const auto frame = static_cast<std::size_t> (std::llround (change.seconds * input.sampleRate));
			if (frame < start || frame >= start + static_cast<std::size_t> (count))
				continue;
			queues->add (change.id, change.value, static_cast<int32> (frame - start));
			instance.controller ().setParamNormalized (change.id, change.value);
		}
		instance.processor ().process (buffers.data ());
		for (std::size_t c = 0; c < channels; ++c)
			std::copy_n (buffers.output (0, static_cast<int32> (c)), count, output.channels[c].begin () + start);
	}
}

} // namespace

host::AudioClip testSignal (double sampleRate, std::size_t channels, std::size_t frames)
{
	const double pi = std::acos (-1.);
	host::AudioClip clip;
	clip.sampleRate = sampleRate;
	clip.channels.assign (channels, std::vector<float> (frames));
	// A fixed seed makes every call give the same samples.
	std::uint32_t noise = 1;
	for (std::size_t c = 0; c < channels; ++c)
		for (std::size_t i = 0; i < frames; ++i)
		{
			// Linear congruential step wrapping modulo 2^32. The top 24 bits scaled to [0,1),
			// centred and multiplied by 0.01 give hiss within ±0.005, on top of a 0.4 sine at 220
			// Hz times the channel number plus 0.2.
			noise = noise * 1664525u + 1013904223u;
			const double hiss = (static_cast<double> (noise >> 8) / 16777216. - 0.5) * 0.01;
			clip.channels[c][i] = static_cast<float> (
			    0.4 * std::sin (2. * pi * 220. * (c + 1) * static_cast<double> (i) / sampleRate) + 0.2 + hiss);
		}
	return clip;
}

bool writeSoundFile (const std::string& path, const host::AudioClip& clip, int format)
{
	SF_INFO info {};
	info.samplerate = static_cast<int> (clip.sampleRate);
	info.channels = static_cast<int> (clip.channels.size ());
	info.format = format;
	SNDFILE* file = sf_open (path.c_str (), SFM_WRITE, &info);
	if (!file)
		return false;
	std::vector<float> interleaved;
	// libsndfile takes frames interleaved: every channel of frame 0, then of frame 1, and so on.
	for (std::size_t i = 0; i < clip.frames (); ++i)
		for (const auto& channel : clip.channels)
			interleaved.push_back (channel[i]);
	const auto frames = static_cast<sf_count_t> (clip.frames ());
	const bool complete = sf_writef_float (file, interleaved.data (), frames) == frames;
	// The file is closed even after a short write, and success needs both the full write and the
	// close.
	return sf_close (file) == 0 && complete;
}

host::AudioClip readSoundFile (const std::string& path)
{
	SF_INFO info {};
	SNDFILE* file = sf_open (path.c_str (), SFM_READ, &info);
	if (!file)
		return {};
	// An open failure or a short read gives an empty clip.
	std::vector<float> interleaved (static_cast<std::size_t> (info.frames * info.channels));
	const sf_count_t read = sf_readf_float (file, interleaved.data (), info.frames);
	sf_close (file);
	if (read != info.frames)
		return {};
	host::AudioClip clip;
	clip.sampleRate = info.samplerate;
	clip.channels.assign (static_cast<std::size_t> (info.channels), std::vector<float> (static_cast<std::size_t> (read)));
	for (std::size_t i = 0; i < interleaved.size (); ++i)
		clip.channels[i % clip.channels.size ()][i / clip.channels.size ()] = interleaved[i];
	return clip;
}

host::AudioClip referenceRender (const host::AudioClip& input, const std::vector<host::ParameterChange>& changes,
                                 int32 blockSize, const SavedStates* initial, SavedStates* final)
{
	host::AudioClip output;
	std::string error;
	auto module = host::PluginModule::load (bundlePath (), error);
	// A failed load or creation reports the loader's message through ADD_FAILURE and gives an
	// empty clip.
	auto instance = module ? host::PluginInstance::create (module->factory (), error) : nullptr;
	if (!instance)
	{
		ADD_FAILURE () << error;
		return output;
	}
	if (initial)
	{
		EXPECT_TRUE (instance->loadStates (initial->processor, initial->controller));
	}
	if (!instance->start (input.sampleRate, blockSize, error))
	{
		ADD_FAILURE () << error;
		return output;
	}
	renderBlocks (*instance, input, changes, blockSize, output);
	instance->stop ();
	if (final)
	{
		EXPECT_TRUE (instance->saveStates (final->processor, final->controller));
	}
	return output;
}

std::string bundlePath ()
{
	return buildDir () + "/Quorvel 2.vst3";
}

CommandResult runHost (const std::vector<std::string>& arguments, CommandLimits limits)
{
	return runCommand (buildDir () + "/tools/host/quorvel-host", arguments,
	                   {"LSAN_OPTIONS=" QUORVEL_HOST_LSAN_OPTIONS}, limits);
}

void RenderTest::SetUp ()
{
	const char* tmp = std::getenv ("TMPDIR");
	std::string pattern = std::string (tmp ? tmp : "/tmp") + "/quorvel-render.XXXXXX";
	// mkdtemp replaces the XXXXXX in place, so pattern becomes the new folder's name.
	ASSERT_TRUE (mkdtemp (pattern.data ()));
	folder = pattern;
}

void RenderTest::TearDown ()
{
	for (const auto& name : folderEntries ())
		std::remove (pathOf (name).c_str ());
	rmdir (folder.c_str ());
}

std::vector<std::string> RenderTest::folderEntries () const
{
	std::vector<std::string> names;
	if (DIR* dir = opendir (folder.c_str ()))
	{
		while (const dirent* entry = readdir (dir))
			if (std::string (entry->d_name) != "." && std::string (entry->d_name) != "..")
				names.push_back (entry->d_name);
		closedir (dir);
	}
	// Sorted, so tests can compare against a fixed list.
	std::sort (names.begin (), names.end ());
	return names;
}

} // namespace tools_test
