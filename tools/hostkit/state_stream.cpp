#include "tools/hostkit/state_stream.h"

using namespace Steinberg;

namespace hostkit {

IPtr<MemoryStream> emptyStream ()
{
	return owned (new MemoryStream);
}

IPtr<MemoryStream> streamOf (const Bytes& bytes)
{
	auto stream = emptyStream ();
	if (!bytes.empty ())
		stream->write (const_cast<std::uint8_t*> (bytes.data ()), static_cast<int32> (bytes.size ()),
		               nullptr);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	return stream;
}

Bytes bytesOf (MemoryStream& stream)
{
	const auto* data = reinterpret_cast<const std::uint8_t*> (stream.getData ());
	if (!data)
		return {};
	return Bytes (data, data + stream.getSize ());
}

std::int64_t positionOf (MemoryStream& stream)
{
	int64 position = 0;
	stream.tell (&position);
	return position;
}

} // namespace hostkit
