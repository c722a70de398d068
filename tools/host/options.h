#pragma once

#include <string>
#include <vector>

namespace host {

/** A change asked for on the command line, before it is tied to a parameter. */
struct ChangeRequest
{
	std::string parameter; ///< "bypass" or "mode"
	std::string value;     ///< "on"/"off", or an entry of the mode list
	double seconds = 0.;
};

struct HostOptions
{
	std::string command; ///< "info", "render"; empty with help
	std::string bundle;
	std::string input;  ///< empty: the built-in demo signal in each mode
	std::string output; ///< empty: no output file
	std::vector<ChangeRequest> changes;
	int blockSize = 512;
	std::string loadState;
	std::string saveState;
	std::string outputDir; ///< demo outputs: DIR/demo-<mode>.wav
	bool help = false;
};

/** Parses argv; false with error on a malformed command line. */
bool parseOptions (int argc, const char* const* argv, HostOptions& options, std::string& error);

std::string usage ();

} // namespace host
