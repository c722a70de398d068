/*
 * Unicode helpers for the fuzz tests: one check rejects UTF-16 with unpaired surrogates, one
 * encodes UTF-16 as UTF-8, and one checks that bytes are well-formed UTF-8.
 */
#pragma once

#include <cstddef>
#include <string>

/** Whether `units` holds no unpaired surrogate. */
inline bool isWellFormedUtf16 (const std::u16string& units)
{
	for (size_t i = 0; i < units.size (); ++i)
	{
		const char16_t unit = units[i];
		/* A low surrogate reaches this check only when no high surrogate comes before it, because
		   the increment below skips the low half of each pair. */
		if (unit >= 0xDC00 && unit <= 0xDFFF)
			return false;
		if (unit >= 0xD800 && unit <= 0xDBFF)
		{
			/* A high surrogate must be followed by a low one: D83D DE00 passes, while D83D alone
			   or D83D 0041 fails. */
			if (i + 1 >= units.size () || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
				return false;
			++i;
		}
	}
	return true;
}

/** Well-formed UTF-16 as UTF-8. */
inline std::string utf8Of (const std::u16string& units)
{
	std::string out;
	for (size_t i = 0; i < units.size (); ++i)
	{
		char32_t c = units[i];
		/* The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which the last branch
		   writes as F0 9F 98 80. */
		if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size ())
			c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
		if (c < 0x80)
			out += static_cast<char> (c);
		else if (c < 0x800)
			out += {static_cast<char> (0xC0 | (c >> 6)), static_cast<char> (0x80 | (c & 0x3F))};
		else if (c < 0x10000)
			out += {static_cast<char> (0xE0 | (c >> 12)), static_cast<char> (0x80 | ((c >> 6) & 0x3F)),
			        static_cast<char> (0x80 | (c & 0x3F))};
		else
			out += {static_cast<char> (0xF0 | (c >> 18)), static_cast<char> (0x80 | ((c >> 12) & 0x3F)),
			        static_cast<char> (0x80 | ((c >> 6) & 0x3F)), static_cast<char> (0x80 | (c & 0x3F))};
	}
	return out;
}

/** Whether `bytes` is well-formed UTF-8 (no overlong form, no encoded
 * surrogate, nothing above U+10FFFF). */
inline bool isWellFormedUtf8 (const std::string& bytes)
{
	size_t i = 0;
	while (i < bytes.size ())
	{
		const auto lead = static_cast<unsigned char> (bytes[i]);
		size_t length = 0;
		char32_t c = 0;
		if (lead < 0x80)
			length = 1, c = lead;
		else if (lead >= 0xC2 && lead <= 0xDF)
			length = 2, c = lead & 0x1F;
		else if (lead >= 0xE0 && lead <= 0xEF)
			length = 3, c = lead & 0x0F;
		else if (lead >= 0xF0 && lead <= 0xF4)
			length = 4, c = lead & 0x07;
		else
			return false;
		if (i + length > bytes.size ())
			return false;
		for (size_t k = 1; k < length; ++k)
		{
			const auto next = static_cast<unsigned char> (bytes[i + k]);
			if ((next & 0xC0) != 0x80)
				return false;
			c = (c << 6) | (next & 0x3F);
		}
		/* This catches what the lead-byte ranges let through: E0 80 80 decodes to 0, an overlong
		   form; ED A0 80 decodes to 0xD800, a surrogate; F4 90 80 80 decodes to 0x110000, past the
		   top. */
		if ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
		    (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
			return false;
		i += length;
	}
	return true;
}
