/*
 * Runs the render command: it loads the bundle, then renders either the input file once or a
 * built-in demo signal once per mode, each time through a fresh plug-in instance. renderOnce fixes
 * the order of steps: create the instance, resolve the parameter changes, load a saved state,
 * start, stream the audio, stop, print the figures, then save the state. Every failure ends as a
 * message on standard error and an exit status of 1.
 */
#include "tools/host/change_requests.h"
#include "tools/host/commands.h"
#include "tools/host/plugin_module.h"
#include "tools/host/progress_bar.h"
#include "tools/host/render_statistics.h"
#include "tools/host/renderer.h"
#include "tools/host/sound_file_reader.h"
#include "tools/host/state_file.h"
#include "tools/host/wav_writer.h"

#include <algorithm>
#include <cstdio>

namespace host {

namespace {

constexpr double kSettledSeconds = 0.25; ///< the stretch at the end reported as "settled"
constexpr double kProgressBarSeconds = 10.; ///< shorter inputs render without a bar

int fail (const std::string& error)
{
	std::fflush (stdout); // what was printed so far comes before the message, also through pipes
	std::fprintf (stderr, "quorvel-host: %s\n", error.c_str ());
	return 1;
}

/** The settled stretch in frames: at least one, so that a very low rate still has one. */
std::size_t settledFrames (double sampleRate)
{
	// At 48000 Hz this is 12000 frames; at 2 Hz, 0.25 * 2 = 0.5 truncates to 0 and is raised to 1.
	return std::max<std::size_t> (1, static_cast<std::size_t> (kSettledSeconds * sampleRate));
}

void printStats (const RenderStatistics& stats)
{
	std::printf ("  channel   DC in       DC out      RMS in     RMS out    DC out, last %.2f s\n", kSettledSeconds);
	for (std::size_t c = 0; c < stats.channels (); ++c)
	{
		const SignalStats in = stats.input (c);
		const SignalStats out = stats.output (c);
		std::printf ("  %-7zu  %+.6f  %+.6f  %.6f   %.6f   ", c, in.dc, out.dc, in.rms, out.rms);
		if (!stats.hasSettled ())
		{
			std::printf ("n/a\n");
			continue;
		}
		const SignalStats settled = stats.settled (c);
		std::printf ("%+.3e", settled.dc);
		// The dB figure is relative to the input's DC, so it is left out when that DC is zero.
		if (in.dc != 0.)
			std::printf (" (%.1f dB re DC in)", decibelsRelative (settled.dc, in.dc));
		std::printf ("\n");
	}
}

bool loadState (PluginInstance& instance, const std::string& path, std::string& error)
{
	Bytes processorState, controllerState;
	if (!loadStateFile (path, processorState, controllerState, error))
		return false;
	if (!instance.loadStates (processorState, controllerState))
	{
		error = "the effect refused the state in " + path;
		return false;
	}
	return true;
}

bool saveState (PluginInstance& instance, const std::string& path, std::string& error)
{
	Bytes processorState, controllerState;
	if (!instance.saveStates (processorState, controllerState))
	{
		error = "the effect gave no state to save";
		return false;
	}
	if (!saveStateFile (path, processorState, controllerState, error))
		return false;
	std::printf ("  saved the state to %s\n", path.c_str ());
	return true;
}

/** Streams input through the started instance into the output file, if any, gathering stats. */
bool stream (PluginInstance& instance, const HostOptions& options, FrameSource& input,
             const std::vector<ParameterChange>& changes, const std::string& outputPath, RenderStatistics& stats,
             std::string& error)
{
	WavWriter writer;
	if (!outputPath.empty () && !writer.open (outputPath, input.sampleRate (), input.channels (), error))
		return false;
	// Shown only on a terminal and only for inputs longer than 10 s, for example more than 480000
	// frames at 48 kHz.
	const bool showProgress = ProgressBar::terminalAttached () &&
	                          static_cast<double> (input.frames ()) > kProgressBarSeconds * input.sampleRate ();
	{
		// The bar lives in its own scope so that its destructor ends the line before the file is
		// finished and the figures are printed.
		ProgressBar bar (showProgress);
		const RenderObservers observers {&stats, [&bar] (double share) { bar.update (share); }};
		// A null writer renders without writing audio, while the statistics are still gathered.
		if (!render (instance, input, outputPath.empty () ? nullptr : &writer, changes, options.blockSize, observers,
		             error))
			return false;
	}
	return outputPath.empty () || writer.finish (error);
}

/** One rendering through a fresh instance; false with error when a step fails. */
bool renderOnce (PluginModule& module, const HostOptions& options, FrameSource& input,
                 const std::vector<ChangeRequest>& requests, const std::string& outputPath, std::string& error)
{
	auto instance = PluginInstance::create (module.factory (), error);
	if (!instance)
		return false;
	std::vector<ParameterChange> changes;
	if (!resolveChanges (*instance, requests, changes, error))
		return false;
	if (!options.loadState.empty () && !loadState (*instance, options.loadState, error))
		return false;
	if (!instance->start (input.sampleRate (), options.blockSize, error))
		return false;
	RenderStatistics stats (input.channels (), input.frames (), settledFrames (input.sampleRate ()));
	const bool rendered = stream (*instance, options, input, changes, outputPath, stats, error);
	// stop runs whether or not streaming succeeded, so a failed render also deactivates the
	// processor before the instance goes away.
	instance->stop ();
	if (!rendered)
		return false;
	printStats (stats);
	if (!outputPath.empty ())
		std::printf ("  wrote %s\n", outputPath.c_str ());
	// The state is saved only after the rendering and the report have succeeded.
	return options.saveState.empty () || saveState (*instance, options.saveState, error);
}

int renderFile (PluginModule& module, const HostOptions& options)
{
	std::string error;
	SoundFileReader input;
	if (!input.open (options.input, error))
		return fail (error);
	// Only mono and stereo inputs are taken; a three-channel file is refused before any instance
	// is created.
	if (input.channels () < 1 || input.channels () > 2)
		return fail (options.input + " has " + std::to_string (input.channels ()) +
		             " channels; the effect takes mono or stereo");
	std::printf ("%s: %.0f Hz, %zu channels, %zu frames\n", options.input.c_str (), input.sampleRate (),
	             input.channels (), input.frames ());
	if (!renderOnce (module, options, input, options.changes, options.output, error))
		return fail (error);
	return 0;
}

int renderDemo (PluginModule& module, const HostOptions& options)
{
	const AudioClip demo = demoSignal ();
	std::printf ("demo signal: 1 s of 48 kHz stereo, 440 Hz sine at 0.5 plus DC 0.25\n");
	for (const char* mode : {"bass", "medium", "fast"})
	{
		std::printf ("mode %s\n", mode);
		// The mode request at 0 s comes first in the list, ahead of the changes given on the
		// command line.
		std::vector<ChangeRequest> requests {{"mode", mode, 0.}};
		requests.insert (requests.end (), options.changes.begin (), options.changes.end ());
		const std::string outputPath =
		    options.outputDir.empty () ? std::string () : options.outputDir + "/demo-" + mode + ".wav";
		// Each mode gets its own source over the same demo clip.
		ClipSource input (demo);
		std::string error;
		if (!renderOnce (module, options, input, requests, outputPath, error))
			return fail (error);
	}
	return 0;
}

} // namespace

int runRender (const HostOptions& options)
{
	std::string error;
	auto module = PluginModule::load (options.bundle, error);
	if (!module)
		return fail (error);
	// An empty input path selects the demo, which is rendered once for each of the three modes.
	return options.input.empty () ? renderDemo (*module, options) : renderFile (*module, options);
}

} // namespace host
