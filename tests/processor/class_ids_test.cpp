/*
 * Pins down the processor and controller class IDs. Each must read back as its four 32-bit words
 * and lay out its 16 bytes in the platform's order. Each must also match an ID formed again from
 * the words and differ from the other ID.
 */
#include "source/processor/class_ids.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using Steinberg::FUID;
using Steinberg::TUID;
using Steinberg::uint32;
using Bytes = std::array<unsigned char, 16>;

struct ClassIdCase
{
	const char* name;
	// A reference, so each case checks the global ID object itself.
	const FUID& id;
	uint32 words[4];
	Bytes windowsBytes;
	Bytes bigEndianBytes;
};

const ClassIdCase kClassIds[] = {
	{"processor",
	 VellProcessorClassId,
	 {0x42D54E8E, 0x648DBA66, 0xC96B3F25, 0x03905188},
	 {0x8E, 0x4E, 0xD5, 0x42, 0x8D, 0x64, 0x66, 0xBA, 0xC9, 0x6B, 0x3F, 0x25, 0x03, 0x90, 0x51, 0x88},
	 {0x42, 0xD5, 0x4E, 0x8E, 0x64, 0x8D, 0xBA, 0x66, 0xC9, 0x6B, 0x3F, 0x25, 0x03, 0x90, 0x51, 0x88}},
	{"controller",
	 VellControllerClassId,
	 {0xACEFA317, 0x20E731B4, 0x149C695D, 0xCAABADE7},
	 {0x17, 0xA3, 0xEF, 0xAC, 0xE7, 0x20, 0xB4, 0x31, 0x14, 0x9C, 0x69, 0x5D, 0xCA, 0xAB, 0xAD, 0xE7},
	 {0xAC, 0xEF, 0xA3, 0x17, 0x20, 0xE7, 0x31, 0xB4, 0x14, 0x9C, 0x69, 0x5D, 0xCA, 0xAB, 0xAD, 0xE7}},
};

// Copies the 16 raw bytes behind toTUID so that layouts compare as arrays with EXPECT_EQ.
Bytes bytesOf (const FUID& id)
{
	Bytes bytes;
	std::memcpy (bytes.data (), id.toTUID (), bytes.size ());
	return bytes;
}

TEST (ClassIds, ReadBackAsTheirFourWords)
{
	for (const ClassIdCase& c : kClassIds)
	{
		SCOPED_TRACE (c.name);
		EXPECT_EQ (c.id.getLong1 (), c.words[0]);
		EXPECT_EQ (c.id.getLong2 (), c.words[1]);
		EXPECT_EQ (c.id.getLong3 (), c.words[2]);
		EXPECT_EQ (c.id.getLong4 (), c.words[3]);
	}
}

TEST (ClassIds, HaveThePlatformsByteLayout)
{
	for (const ClassIdCase& c : kClassIds)
	{
		SCOPED_TRACE (c.name);
#if COM_COMPATIBLE
		EXPECT_EQ (bytesOf (c.id), c.windowsBytes) << "Windows GUID order";
#else
		EXPECT_EQ (bytesOf (c.id), c.bigEndianBytes) << "each word most significant byte first";
#endif
		// A class ID formed again from the words, as the factory does, is the same 16 bytes.
		const TUID formedAgain = INLINE_UID (c.words[0], c.words[1], c.words[2], c.words[3]);
		EXPECT_EQ (std::memcmp (formedAgain, c.id.toTUID (), sizeof (TUID)), 0);
	}
}

TEST (ClassIds, TheProcessorAndTheControllerDiffer)
{
	// Both FUID's operator== and the raw bytes are checked, so a comparison that wrongly reports
	// equal IDs cannot hide the difference.
	EXPECT_FALSE (VellProcessorClassId == VellControllerClassId);
	EXPECT_NE (bytesOf (VellProcessorClassId), bytesOf (VellControllerClassId));
}

} // namespace
