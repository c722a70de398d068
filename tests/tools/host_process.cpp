/*
 * Drives a child process through two pipes. The constructor forks and runs the program with its
 * standard input and output redirected. send writes command lines, waitFor pulls lines through a
 * buffer until one matches, and finish closes the input and reaps the child, killing it after a
 * time-out. Every line readLine takes out is kept in the transcript, whoever asked for it. The
 * destructor calls finish while the child is still known.
 */
#include "host_process.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tools_test {

HostProcess::HostProcess (const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment)
{
	int input[2], output[2];
	// When a pipe fails, pid stays -1 and running() reports false.
	if (pipe (input) != 0)
		return;
	if (pipe (output) != 0)
	{
		close (input[0]);
		close (input[1]);
		return;
	}
	pid = fork ();
	if (pid == 0)
	{
		dup2 (input[0], STDIN_FILENO);
		dup2 (output[1], STDOUT_FILENO);
		close (input[0]);
		close (input[1]);
		close (output[0]);
		close (output[1]);
		for (const auto& entry : environment)
			putenv (const_cast<char*> (entry.c_str ()));
		std::vector<char*> argv;
		argv.push_back (const_cast<char*> (program.c_str ()));
		for (const auto& argument : arguments)
			argv.push_back (const_cast<char*> (argument.c_str ()));
		argv.push_back (nullptr);
		execv (program.c_str (), argv.data ());
		_exit (127);
	}
	// Closing the child's ends here lets reads see end of file once the child exits.
	close (input[0]);
	close (output[1]);
	toChild = input[1];
	fromChild = output[0];
	// With SIGPIPE ignored, writing to a child that has exited returns an error instead of ending
	// the test process.
	signal (SIGPIPE, SIG_IGN);
}

HostProcess::~HostProcess ()
{
	if (pid > 0)
		finish (std::chrono::seconds (5));
	if (fromChild >= 0)
		close (fromChild);
}

void HostProcess::send (const std::string& line)
{
	if (toChild < 0)
		return;
	const std::string text = line + "\n";
	if (write (toChild, text.data (), text.size ()) != static_cast<ssize_t> (text.size ()))
		return;
}

bool HostProcess::readLine (std::string& line, std::chrono::steady_clock::time_point deadline)
{
	while (true)
	{
		// Whole lines come from the buffer before more is read; a partial last line stays
		// buffered.
		const auto end = buffered.find ('\n');
		if (end != std::string::npos)
		{
			line = buffered.substr (0, end);
			buffered.erase (0, end + 1);
			lines.push_back (line);
			return true;
		}
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now ());
		if (left.count () <= 0 || fromChild < 0)
			return false;
		pollfd fd {fromChild, POLLIN, 0};
		// Waits no longer than the time left; a time-out, a poll error and end of output all give
		// false.
		if (poll (&fd, 1, static_cast<int> (left.count ())) <= 0)
			return false;
		char chunk[4096];
		const ssize_t count = read (fromChild, chunk, sizeof (chunk));
		if (count <= 0)
			return false;
		buffered.append (chunk, static_cast<size_t> (count));
	}
}

std::string HostProcess::waitFor (const std::string& prefix, std::chrono::milliseconds timeout)
{
	const auto deadline = std::chrono::steady_clock::now () + timeout;
	std::string line;
	while (readLine (line, deadline))
		if (line.compare (0, prefix.size (), prefix) == 0)
			return line;
	return {};
}

int HostProcess::finish (std::chrono::milliseconds timeout)
{
	if (pid <= 0)
		return -1;
	if (toChild >= 0)
	{
		close (toChild);
		toChild = -1;
	}
	const auto deadline = std::chrono::steady_clock::now () + timeout;
	int status = 0;
	// While waiting, output is drained in 20 ms reads, so a child blocked on a full output pipe
	// can still exit.
	while (waitpid (pid, &status, WNOHANG) == 0)
	{
		if (std::chrono::steady_clock::now () > deadline)
		{
			kill (pid, SIGKILL);
			waitpid (pid, &status, 0);
			pid = -1;
			return -1;
		}
		std::string line;
		readLine (line, std::chrono::steady_clock::now () + std::chrono::milliseconds (20));
	}
	pid = -1;
	return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

} // namespace tools_test
