// quorvel-host: a command-line VST 3 host for Linux bundles.
#include "tools/host/commands.h"
#include "tools/host/editor_command.h"
#include "tools/host/options.h"

#include <cstdio>
#include <cstring>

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

} // namespace

int main (int argc, char** argv)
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
