/*
 * Writes an output file all at once or not at all. open chooses between writing the target in
 * place and writing a hidden temporary file beside it. write pushes bytes through the descriptor,
 * and commit closes the file and renames the temporary one over the target. Each failure goes
 * through fail, which words the error and calls discard to close the descriptor and remove the
 * temporary file; the destructor calls discard too.
 */
#include "tools/host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

namespace {

/** The permissions a newly created file gets under the process's umask. */
mode_t newFileMode ()
{
	// The umask can only be read by setting it, so it is set to 0 and put straight back; with a
	// mask of 022 the result is 0666 & ~022 = 0644.
	const mode_t mask = umask (0);
	umask (mask);
	return 0666 & ~mask;
}

std::string folderOf (const std::string& path)
{
	const auto slash = path.rfind ('/');
	if (slash == std::string::npos)
		return ".";
	// "a/b.wav" gives "a", "b.wav" gives ".", and "/b.wav" gives "/" rather than an empty folder.
	return slash == 0 ? "/" : path.substr (0, slash);
}

std::string nameOf (const std::string& path)
{
	const auto slash = path.rfind ('/');
	return slash == std::string::npos ? path : path.substr (slash + 1);
}

} // namespace

OutputFile::~OutputFile ()
{
	discard ();
}

bool OutputFile::fail (const std::string& what, int errorNumber, std::string& error)
{
	error = what + " " + targetPath + ": " + std::strerror (errorNumber);
	discard ();
	return false;
}

bool OutputFile::open (const std::string& path, std::string& error)
{
	discard ();
	targetPath = path;
	struct stat target {};
	const bool exists = stat (path.c_str (), &target) == 0;
	if (exists && !S_ISREG (target.st_mode))
	{
		fd = ::open (path.c_str (), O_WRONLY | O_TRUNC | O_CLOEXEC);
		return fd >= 0 || fail ("cannot write", errno, error);
	}
	if (exists && access (path.c_str (), W_OK) != 0)
		return fail ("cannot write", errno, error); // a file we may not write is not replaced either
	replacedPath = path;
	if (exists)
	{
		char resolved[PATH_MAX];
		if (realpath (path.c_str (), resolved))
			replacedPath = resolved;
	}
	std::string pattern = folderOf (replacedPath) + "/." + nameOf (replacedPath) + ".XXXXXX";
	std::vector<char> name (pattern.begin (), pattern.end ());
	name.push_back ('\0');
	fd = mkostemp (name.data (), O_CLOEXEC);
	if (fd < 0)
		return fail ("cannot write", errno, error);
	temporaryPath = name.data ();
	// mkostemp creates the file readable and writable by the owner only, so the mode is set
	// explicitly: the existing file's permission bits, or what a new file would get.
	const mode_t mode = exists ? (target.st_mode & 07777) : newFileMode ();
	if (fchmod (fd, mode) != 0)
		return fail ("cannot write", errno, error);
	return true;
}

bool OutputFile::write (const void* bytes, std::size_t count, std::string& error)
{
	const auto* next = static_cast<const char*> (bytes);
	while (count > 0)
	{
		const ssize_t written = ::write (fd, next, count);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return fail ("cannot write", written < 0 ? errno : ENOSPC, error);
		next += written;
		count -= static_cast<std::size_t> (written);
	}
	return true;
}

bool OutputFile::commit (std::string& error)
{
	const int closing = fd;
	// fd is cleared before closing, so fail, through discard, does not close the same descriptor a
	// second time.
	fd = -1;
	if (::close (closing) != 0)
		return fail ("cannot finish writing", errno, error);
	if (!temporaryPath.empty () && std::rename (temporaryPath.c_str (), replacedPath.c_str ()) != 0)
		return fail ("cannot put in place", errno, error);
	temporaryPath.clear ();
	return true;
}

void OutputFile::discard ()
{
	if (fd >= 0)
		::close (fd);
	fd = -1;
	if (!temporaryPath.empty ())
		unlink (temporaryPath.c_str ());
	temporaryPath.clear ();
}

} // namespace host
