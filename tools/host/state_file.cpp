#include "tools/host/state_file.h"

#include "tools/host/output_file.h"

#include <fstream>
#include <iterator>

namespace host {

namespace {

const std::string kMagic = "QVHS";
constexpr std::size_t kLengthBytes = 4;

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
	std::ifstream in (path, std::ios::binary);
	if (!in)
	{
		error = "cannot read the state file " + path;
		return false;
	}
	const Bytes file ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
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
