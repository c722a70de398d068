// quorvel-host: a command-line VST 3 host for Linux bundles.
#include "tools/host/commands.h"
#include "tools/host/editor_command.h"
#include "tools/host/options.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

struct Command
{
	const char* name;
	int (*run) (const host::HostOptions&);
};

const Command commands[] = {
    {"info", host::runInfo},
    {"render", host::runRender},
};

/** Parses the command line and runs its command; the exit status. */
int run (int argc, char** argv)
{
	if (host::wantsEditor (argc, argv))
		return host::runEditor (argc, argv);
	host::HostOptions options;
	std::string error;
	if (!host::parseOptions (argc, argv, options, error))
	{
		std::fprintf (stderr, "quorvel-host: %s\n\n%s", error.c_str (), host::usage ().c_str ());
		return 2;
	}
	if (options.help)
	{
		std::printf ("%s%s", host::usage ().c_str (), host::editorUsage ().c_str ());
		return 0;
	}
	for (const auto& command : commands)
		if (options.command == command.name)
			return command.run (options);
	std::fprintf (stderr, "quorvel-host: unknown command %s\n\n%s", options.command.c_str (), host::usage ().c_str ());
	return 2;
}

/** Reports what ends the host without having been reported; the exit status for it. */
int failWith (const char* what)
{
	std::fflush (stdout);
	std::fprintf (stderr, "quorvel-host: %s\n", what);
	return 1;
}

} // namespace

int main (int argc, char** argv)
{
	try
	{
		return run (argc, argv);
	}
	catch (const std::exception& e)
	{
		return failWith (e.what ());
	}
	catch (...)
	{
		return failWith ("stopped by an unknown error");
	}
}
