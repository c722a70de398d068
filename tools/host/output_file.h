#pragma once

#include <cstddef>
#include <string>

namespace host {

/**
 * A file written whole or not at all. A regular file, or a path that does
 * not exist yet, is written to a temporary file in the same folder, which
 * commit () renames over the path; a symbolic link is followed, so that the
 * file it names is replaced and the link kept. An existing file keeps its
 * permissions, and one that may not be written is refused as before. Any
 * other existing target (a device such as /dev/null, a FIFO) cannot be
 * replaced, so it is written in place and only the success of every write
 * and of the close is checked. An OutputFile destroyed before commit ()
 * removes its temporary file. Main thread; failures come back as text,
 * nothing throws.
 */
class OutputFile
{
public:
	OutputFile () = default;
	~OutputFile ();
	OutputFile (const OutputFile&) = delete;
	OutputFile& operator= (const OutputFile&) = delete;

	/** Creates the file to write (the temporary one, or the target itself); false with error. */
	bool open (const std::string& path, std::string& error);
	/** The open file's descriptor, owned by this object; -1 when not open. */
	int descriptor () const { return fd; }
	/** Writes every byte at the current position; false with error. */
	bool write (const void* bytes, std::size_t count, std::string& error);
	/** Closes the file and puts it in place; false with error, the temporary file removed. */
	bool commit (std::string& error);
	/** The path as given to open, for messages. */
	const std::string& path () const { return targetPath; }

private:
	void discard ();
	bool fail (const std::string& what, int errorNumber, std::string& error);

	std::string targetPath;   ///< as given
	std::string replacedPath; ///< what the rename replaces; empty when written in place
	std::string temporaryPath;
	int fd = -1;
};

} // namespace host
