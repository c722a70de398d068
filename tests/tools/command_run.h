#pragma once

#include <string>
#include <vector>

namespace tools_test {

/** How a finished command ended: its exit status (-1 when killed by a signal) and all it printed. */
struct CommandResult
{
	int status = -1;
	std::string output; ///< standard output and standard error, interleaved
};

struct CommandLimits
{
	long fileSizeBytes = -1; ///< RLIMIT_FSIZE in the child, SIGXFSZ ignored; -1 for none
};

/** Runs program with arguments and `environment` ("NAME=VALUE") added to ours, and waits for it. */
CommandResult runCommand (const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment = {}, CommandLimits limits = {});

} // namespace tools_test
