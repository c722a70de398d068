#pragma once

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/base/smartpointer.h"

#include <cstdint>
#include <vector>

namespace hostkit {

using Bytes = std::vector<std::uint8_t>;

/** A new empty stream for a component to write its state into. */
Steinberg::IPtr<Steinberg::MemoryStream> emptyStream ();
/** A new stream holding bytes, positioned at its start, for setState. */
Steinberg::IPtr<Steinberg::MemoryStream> streamOf (const Bytes& bytes);
/** Every byte the stream holds, whatever its position. */
Bytes bytesOf (Steinberg::MemoryStream& stream);
/** The stream's read/write position in bytes. */
std::int64_t positionOf (Steinberg::MemoryStream& stream);

/**
 * A stream that takes at most capacity bytes, as a full disk or a host's
 * fixed-size buffer would: a write past it stores what still fits, reports
 * that count and answers kResultFalse. Reads and seeks are refused.
 */
Steinberg::IPtr<Steinberg::IBStream> streamTakingAtMost (std::int32_t capacity, Bytes& written);

} // namespace hostkit
