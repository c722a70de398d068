#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tools_test {

/**
 * A child process with pipes on its standard input and output (standard
 * error is inherited), for driving a command-line program line by line. The
 * child runs with `environment` ("NAME=VALUE" entries) added to ours.
 */
class HostProcess
{
public:
	/** Starts `program` with `arguments`; check running(). */
	HostProcess (const std::string& program, const std::vector<std::string>& arguments,
	             const std::vector<std::string>& environment = {});
	~HostProcess ();

	bool running () const { return pid > 0; }
	void send (const std::string& line);
	/** Reads output lines until one starts with `prefix`, which it returns;
	 * empty on time-out or end of output. Lines read on the way are kept in
	 * transcript(). */
	std::string waitFor (const std::string& prefix, std::chrono::milliseconds timeout = std::chrono::seconds (10));
	/** Every line read so far. */
	const std::vector<std::string>& transcript () const { return lines; }
	/** Closes standard input and waits for the exit status (-1 when killed
	 * after the time-out). */
	int finish (std::chrono::milliseconds timeout = std::chrono::seconds (20));

private:
	bool readLine (std::string& line, std::chrono::steady_clock::time_point deadline);

	pid_t pid {-1};
	int toChild {-1};
	int fromChild {-1};
	std::string buffered;
	std::vector<std::string> lines;
};

} // namespace tools_test
