/*
 * Runs a program in a forked child whose standard output and standard error both go into one pipe,
 * optionally under a file-size limit, and collects everything it prints before reaping it.
 * runCommand makes the pipe and forks, and execChild redirects, sets the limit and environment in
 * the child, then replaces it with the program.
 */
#include "command_run.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tools_test {

namespace {

[[noreturn]] void execChild (const std::string& program, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment, CommandLimits limits, int output)
{
	dup2 (output, STDOUT_FILENO);
	dup2 (output, STDERR_FILENO);
	close (output);
	if (limits.fileSizeBytes >= 0)
	{
		const rlimit limit {static_cast<rlim_t> (limits.fileSizeBytes), static_cast<rlim_t> (limits.fileSizeBytes)};
		setrlimit (RLIMIT_FSIZE, &limit);
		// With SIGXFSZ ignored, a write past the limit fails with an error the program can report,
		// instead of the signal ending the child.
		signal (SIGXFSZ, SIG_IGN);
	}
	for (const auto& entry : environment)
		putenv (const_cast<char*> (entry.c_str ()));
	std::vector<char*> argv {const_cast<char*> (program.c_str ())};
	for (const auto& argument : arguments)
		argv.push_back (const_cast<char*> (argument.c_str ()));
	argv.push_back (nullptr);
	execv (program.c_str (), argv.data ());
	// Reached only when execv fails, so the parent then sees status 127.
	_exit (127);
}

} // namespace

CommandResult runCommand (const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, CommandLimits limits)
{
	CommandResult result;
	int pipeEnds[2];
	if (pipe (pipeEnds) != 0)
		return result;
	const pid_t pid = fork ();
	if (pid == 0)
	{
		close (pipeEnds[0]);
		execChild (program, arguments, environment, limits, pipeEnds[1]);
	}
	// The parent must drop its write end, or read would never see end of file.
	close (pipeEnds[1]);
	char chunk[4096];
	ssize_t count;
	while ((count = read (pipeEnds[0], chunk, sizeof (chunk))) > 0)
		result.output.append (chunk, static_cast<std::size_t> (count));
	close (pipeEnds[0]);
	int status = 0;
	// A child ended by a signal leaves status at -1.
	if (pid > 0 && waitpid (pid, &status, 0) == pid && WIFEXITED (status))
		result.status = WEXITSTATUS (status);
	return result;
}

} // namespace tools_test
