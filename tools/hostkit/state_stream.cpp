/*
 * Helpers that let a test host feed state bytes to a component and read back what it wrote.
 * MemoryStream objects are created with their first reference taken by owned, so the IPtr is the
 * only owner. CappedStream appends into a caller's vector up to a byte limit, to model a write
 * that runs out of room.
 */
#include "tools/hostkit/state_stream.h"

#include "base/source/fobject.h"

#include <algorithm>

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
	// Writing leaves the position at the end, so it is rewound to let setState read from the first
	// byte.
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

namespace {

class CappedStream : public FObject, public IBStream
{
public:
	CappedStream (int32 capacity, Bytes& written) : capacity (capacity), written (written) {}

	tresult PLUGIN_API read (void*, int32, int32* numBytesRead) SMTG_OVERRIDE
	{
		if (numBytesRead)
			*numBytesRead = 0;
		return kResultFalse;
	}
	tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) SMTG_OVERRIDE
	{
		// The cap counts everything already in the vector; e.g. capacity 10, 8 bytes held, a
		// 5-byte write takes 2, reports 2 and answers kResultFalse. A vector already past the cap
		// makes room negative, and std::max keeps taken at 0.
		const int32 room = capacity - static_cast<int32> (written.size ());
		const int32 taken = std::max (0, std::min (numBytes, room));
		const auto* bytes = static_cast<const std::uint8_t*> (buffer);
		written.insert (written.end (), bytes, bytes + taken);
		if (numBytesWritten)
			*numBytesWritten = taken;
		return taken == numBytes ? kResultOk : kResultFalse;
	}
	tresult PLUGIN_API seek (int64, int32, int64*) SMTG_OVERRIDE { return kResultFalse; }
	tresult PLUGIN_API tell (int64* pos) SMTG_OVERRIDE
	{
		if (pos)
			*pos = static_cast<int64> (written.size ());
		return kResultOk;
	}

	OBJ_METHODS (CappedStream, FObject)
	DEFINE_INTERFACES
		DEF_INTERFACE (IBStream)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)

private:
	int32 capacity;
	// A reference to the caller's vector, which must outlive the stream; tell reports its size.
	Bytes& written;
};

} // namespace

IPtr<IBStream> streamTakingAtMost (std::int32_t capacity, Bytes& written)
{
	return owned (static_cast<IBStream*> (new CappedStream (capacity, written)));
}

} // namespace hostkit
