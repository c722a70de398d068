/*
 * parseOptions turns the command line of the info and render commands into HostOptions. Options
 * may appear anywhere. Arguments not starting with a dash fill, in order, the command, bundle,
 * input and output. Each --bypass or --mode becomes a ChangeRequest kept in the order given.
 * --help skips the positional checks, so it works on its own. usage returns the matching help
 * text.
 */
#include "tools/host/options.h"

#include <cstdlib>

namespace host {

namespace {

bool parseSeconds (const std::string& text, double& seconds)
{
	char* end = nullptr;
	seconds = std::strtod (text.c_str (), &end);
	// Only a whole, non-negative number is accepted: "1.5" passes, while "", "-1" and "2s" fail.
	return !text.empty () && end && *end == '\0' && seconds >= 0.;
}

/** "VALUE" or "VALUE@SECONDS". */
bool parseChange (const std::string& parameter, const std::string& text, ChangeRequest& change)
{
	change.parameter = parameter;
	const auto at = text.find ('@');
	change.value = text.substr (0, at);
	if (change.value.empty ())
		return false;
	if (at == std::string::npos)
		return true;
	return parseSeconds (text.substr (at + 1), change.seconds);
}

bool parseBlockSize (const std::string& text, int& blockSize)
{
	char* end = nullptr;
	const long value = std::strtol (text.c_str (), &end, 10);
	// Decimal whole numbers from 1 to 65536: "512" passes, while "0", "512k" and "" fail.
	// blockSize is only written on success.
	if (text.empty () || !end || *end != '\0' || value < 1 || value > 65536)
		return false;
	blockSize = static_cast<int> (value);
	return true;
}

} // namespace

bool parseOptions (int argc, const char* const* argv, HostOptions& options, std::string& error)
{
	std::vector<std::string> positional;
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		// valueOf consumes the next argument by advancing i, or fails with "X needs a value" when
		// the option is last.
		const auto valueOf = [&] (std::string& value) {
			if (i + 1 >= argc)
			{
				error = arg + " needs a value";
				return false;
			}
			value = argv[++i];
			return true;
		};
		std::string value;
		if (arg == "-h" || arg == "--help")
			options.help = true;
		else if (arg == "--bypass" || arg == "--mode")
		{
			ChangeRequest change;
			if (!valueOf (value))
				return false;
			// Dropping the leading "--" gives the parameter name "bypass" or "mode".
			if (!parseChange (arg.substr (2), value, change))
			{
				error = "malformed " + arg + " " + value + " (VALUE or VALUE@SECONDS)";
				return false;
			}
			options.changes.push_back (change);
		}
		else if (arg == "--block")
		{
			if (!valueOf (value))
				return false;
			if (!parseBlockSize (value, options.blockSize))
			{
				error = "--block needs a whole number from 1 to 65536";
				return false;
			}
		}
		else if (arg == "--load-state" || arg == "--save-state" || arg == "--output-dir")
		{
			// One branch serves all three path options by picking the target string; a repeated
			// option keeps its last value.
			std::string& target = arg == "--load-state" ? options.loadState
			                      : arg == "--save-state" ? options.saveState
			                                              : options.outputDir;
			if (!valueOf (target))
				return false;
		}
		else if (arg.size () > 1 && arg[0] == '-')
		{
			error = "unknown option " + arg;
			return false;
		}
		else
			positional.push_back (arg);
	}
	if (options.help)
		return true;
	if (positional.size () < 2)
	{
		error = "a command and a bundle are needed";
		return false;
	}
	options.command = positional[0];
	options.bundle = positional[1];
	if (positional.size () > 2)
		options.input = positional[2];
	if (positional.size () > 3)
		options.output = positional[3];
	// A fifth positional argument makes the whole parse fail, even though input and output were
	// already filled in.
	if (positional.size () > 4)
	{
		error = "too many arguments";
		return false;
	}
	return true;
}

std::string usage ()
{
	return "usage: quorvel-host info BUNDLE\n"
	       "       quorvel-host render BUNDLE [INPUT [OUTPUT]] [options]\n"
	       "\n"
	       "info    prints the factory information and every class of the bundle\n"
	       "render  runs the sound file INPUT through the bundle's effect and writes OUTPUT\n"
	       "        (32-bit float WAV); without INPUT, the built-in demo signal (1 s of\n"
	       "        48 kHz stereo: 440 Hz sine at 0.5 plus a DC offset of 0.25) in each mode\n"
	       "\n"
	       "render options:\n"
	       "  --bypass on|off[@SECONDS]          set \"Bypass\" at a time (default 0), repeatable\n"
	       "  --mode bass|medium|fast[@SECONDS]  set \"Correction Mode\" at a time, repeatable\n"
	       "  --block N                          block size in samples (default 512)\n"
	       "  --load-state FILE                  restore processor and controller state first\n"
	       "  --save-state FILE                  save both states after rendering\n"
	       "  --output-dir DIR                   demo only: write DIR/demo-<mode>.wav\n";
}

} // namespace host
