#include "tools/host/state_file.h"

#include "tools/host/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {

namespace {

const std::string kMagic = "QVHS";
constexpr std::size_t kLengthBytes = 4;
/**
 * The largest state file read, in bytes. The host writes the magic and two
 * blocks of a few bytes each, so a longer file is not one of its own, and an
 * endless source (a device, a pipe) is cut off here instead of filling memory.
 */
constexpr std::size_t kMaxFileMebibytes = 1;
constexpr std::size_t kMaxFileBytes = kMaxFileMebibytes << 20;

void appendBlock (Bytes& file, const Bytes& block)
{
	const auto length = static_cast<std::uint32_t> (block.size ());
	for (std::size_t i = 0; i < kLengthBytes; ++i)
		file.push_back (static_cast<std::uint8_t> (length >> (8 * i)));
	file.insert (file.end (), block.begin (), block.end ());
}

bool takeBlock (const Bytes& file, std::size_t& position, Bytes& block)
{
	if (file.size () - position < kLengthBytes)
		return false;
	std::uint32_t length = 0;
	for (std::size_t i = 0; i < kLengthBytes; ++i)
		length |= static_cast<std::uint32_t> (file[position + i]) << (8 * i);
	position += kLengthBytes;
	if (file.size () - position < length)
		return false;
	block.assign (file.begin () + static_cast<std::ptrdiff_t> (position),
	              file.begin () + static_cast<std::ptrdiff_t> (position + length));
	position += length;
	return true;
}

/** Reads from fd into file until its end or limit bytes; the errno of a failed read, else 0. */
int readAtMost (int fd, std::size_t limit, Bytes& file)
{
	file.resize (limit);
	std::size_t count = 0;
	while (count < limit)
	{
		const ssize_t got = ::read (fd, file.data () + count, limit - count);
		if (got < 0 && errno == EINTR)
			continue;
		if (got < 0)
			return errno;
		if (got == 0)
			break;
		count += static_cast<std::size_t> (got);
	}
	file.resize (count);
	return 0;
}

/** The whole file at path, if it can be read and holds at most kMaxFileBytes; else false with error. */
bool readBounded (const std::string& path, Bytes& file, std::string& error)
{
	const int fd = ::open (path.c_str (), O_RDONLY | O_CLOEXEC);
	const int failure = fd < 0 ? errno : readAtMost (fd, kMaxFileBytes + 1, file); // one more tells a longer file
	if (fd >= 0)
		::close (fd);
	if (failure != 0)
	{
		error = "cannot read the state file " + path + ": " + std::strerror (failure);
		return false;
	}
	if (file.size () > kMaxFileBytes)
	{
		error = "the state file " + path + " is larger than " + std::to_string (kMaxFileMebibytes) + " MiB";
		return false;
	}
	return true;
}

} // namespace

bool saveStateFile (const std::string& path, const Bytes& processorState, const Bytes& controllerState,
                    std::string& error)
{
	Bytes file (kMagic.begin (), kMagic.end ());
	appendBlock (file, processorState);
	appendBlock (file, controllerState);
	OutputFile out;
	return out.open (path, error) && out.write (file.data (), file.size (), error) && out.commit (error);
}

bool loadStateFile (const std::string& path, Bytes& processorState, Bytes& controllerState, std::string& error)
{
	Bytes file;
	if (!readBounded (path, file, error))
		return false;
	std::size_t position = kMagic.size ();
	if (file.size () < kMagic.size () || !std::equal (kMagic.begin (), kMagic.end (), file.begin ()) ||
	    !takeBlock (file, position, processorState) || !takeBlock (file, position, controllerState))
	{
		error = "not a state file of this host: " + path;
		return false;
	}
	return true;
}

} // namespace host
