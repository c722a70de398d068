#include "tools/host/change_requests.h"
#include "tools/host/commands.h"
#include "tools/host/plugin_module.h"
#include "tools/host/progress_bar.h"
#include "tools/host/signal_stats.h"
#include "tools/host/state_file.h"
#include "tools/host/wav_file.h"

#include <cstdio>

namespace host {

namespace {

constexpr double kSettledSeconds = 0.25; ///< the stretch at the end reported as "settled"
constexpr double kProgressBarSeconds = 10.; ///< shorter clips render without a bar

int fail (const std::string& error)
{
	std::fprintf (stderr, "quorvel-host: %s\n", error.c_str ());
	return 1;
}

void printStats (const AudioClip& input, const AudioClip& output)
{
	const auto settledFrames = static_cast<std::size_t> (kSettledSeconds * input.sampleRate);
	const std::size_t settledStart = input.frames () > settledFrames ? input.frames () - settledFrames : 0;
	std::printf ("  channel   DC in       DC out      RMS in     RMS out    DC out, last %.2f s\n", kSettledSeconds);
	for (std::size_t c = 0; c < input.channels.size (); ++c)
	{
		const SignalStats in = statsOf (input.channels[c]);
		const SignalStats out = statsOf (output.channels[c]);
		const SignalStats settled = statsOf (output.channels[c], settledStart, output.frames ());
		std::printf ("  %-7zu  %+.6f  %+.6f  %.6f   %.6f   %+.3e", c, in.dc, out.dc, in.rms, out.rms, settled.dc);
		if (in.dc != 0.)
			std::printf (" (%.1f dB re DC in)", decibelsRelative (settled.dc, in.dc));
		std::printf ("\n");
	}
}

/** One rendering through a fresh instance; false with error when a step fails. */
bool renderOnce (PluginModule& module, const HostOptions& options, const AudioClip& input,
                 const std::vector<ChangeRequest>& requests, const std::string& outputPath, std::string& error)
{
	auto instance = PluginInstance::create (module.factory (), error);
	if (!instance)
		return false;
	std::vector<ParameterChange> changes;
	if (!resolveChanges (*instance, requests, changes, error))
		return false;
	if (!options.loadState.empty ())
	{
		Bytes processorState, controllerState;
		if (!loadStateFile (options.loadState, processorState, controllerState, error))
			return false;
		if (!instance->loadStates (processorState, controllerState))
		{
			error = "the effect refused the state in " + options.loadState;
			return false;
		}
	}
	if (!instance->start (input.sampleRate, options.blockSize, error))
		return false;
	const bool showProgress =
	    ProgressBar::terminalAttached () && static_cast<double> (input.frames ()) > kProgressBarSeconds * input.sampleRate;
	AudioClip output;
	{
		ProgressBar bar (showProgress);
		output = render (*instance, input, changes, options.blockSize, [&bar] (double share) { bar.update (share); });
	}
	instance->stop ();
	printStats (input, output);

	if (!outputPath.empty ())
	{
		if (!writeWavFile (outputPath, output, error))
			return false;
		std::printf ("  wrote %s\n", outputPath.c_str ());
	}
	if (!options.saveState.empty ())
	{
		Bytes processorState, controllerState;
		if (!instance->saveStates (processorState, controllerState))
		{
			error = "the effect gave no state to save";
			return false;
		}
		if (!saveStateFile (options.saveState, processorState, controllerState, error))
			return false;
		std::printf ("  saved the state to %s\n", options.saveState.c_str ());
	}
	return true;
}

int renderFile (PluginModule& module, const HostOptions& options)
{
	std::string error;
	AudioClip input;
	if (!readSoundFile (options.input, input, error))
		return fail (error);
	if (input.channels.empty () || input.channels.size () > 2)
		return fail (options.input + " has " + std::to_string (input.channels.size ()) +
		             " channels; the effect takes mono or stereo");
	std::printf ("%s: %.0f Hz, %zu channels, %zu frames\n", options.input.c_str (), input.sampleRate,
	             input.channels.size (), input.frames ());
	if (!renderOnce (module, options, input, options.changes, options.output, error))
		return fail (error);
	return 0;
}

int renderDemo (PluginModule& module, const HostOptions& options)
{
	const AudioClip input = demoSignal ();
	std::printf ("demo signal: 1 s of 48 kHz stereo, 440 Hz sine at 0.5 plus DC 0.25\n");
	for (const char* mode : {"bass", "medium", "fast"})
	{
		std::printf ("mode %s\n", mode);
		std::vector<ChangeRequest> requests {{"mode", mode, 0.}};
		requests.insert (requests.end (), options.changes.begin (), options.changes.end ());
		const std::string outputPath =
		    options.outputDir.empty () ? std::string () : options.outputDir + "/demo-" + mode + ".wav";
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
	return options.input.empty () ? renderDemo (*module, options) : renderFile (*module, options);
}

} // namespace host
