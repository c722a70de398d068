/*
 * Converts between UTF-16 and UTF-8 by decoding one code point at a time and re-encoding it with
 * appendUtf8 or appendUtf16. The UTF-8 decoder uses classifyLead to learn, from the lead byte
 * alone, how many continuation bytes to expect and what range the first must be in. That way
 * overlong forms, encoded surrogates and values above U+10FFFF are refused before any bits are
 * combined. Each ill-formed part is written as U+FFFD and clears the well-formed flag, and
 * conversion goes on. The returning overloads call the flag-reporting ones and drop the flag.
 */
#include "string_convert.h"

namespace Steinberg {
namespace Vst {
namespace StringConvert {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isHighSurrogate (char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate (char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUtf8 (std::string& out, char32_t codePoint)
{
	if (codePoint < 0x80)
	{
		out += static_cast<char> (codePoint);
	}
	else if (codePoint < 0x800)
	{
		// Two bytes carry 11 bits: U+00E9 gives C3 A9.
		out += static_cast<char> (0xC0 | (codePoint >> 6));
		out += static_cast<char> (0x80 | (codePoint & 0x3F));
	}
	else if (codePoint < 0x10000)
	{
		// Three bytes carry 16 bits: U+20AC gives E2 82 AC.
		out += static_cast<char> (0xE0 | (codePoint >> 12));
		out += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3F));
		out += static_cast<char> (0x80 | (codePoint & 0x3F));
	}
	else
	{
		out += static_cast<char> (0xF0 | (codePoint >> 18));
		out += static_cast<char> (0x80 | ((codePoint >> 12) & 0x3F));
		out += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3F));
		out += static_cast<char> (0x80 | (codePoint & 0x3F));
	}
}

void appendUtf16 (std::u16string& out, char32_t codePoint)
{
	if (codePoint < 0x10000)
	{
		out += static_cast<char16_t> (codePoint);
		return;
	}
	// A code point above the BMP goes out as a pair: U+1F600 less 0x10000 is 0xF600, whose top ten
	// bits 0x3D and low ten bits 0x200 give D83D DE00.
	codePoint -= 0x10000;
	out += static_cast<char16_t> (0xD800 | (codePoint >> 10));
	out += static_cast<char16_t> (0xDC00 | (codePoint & 0x3FF));
}

/**
 * The well-formed UTF-8 byte sequences: for a lead byte, how many
 * continuation bytes follow and the allowed range of the first of them (the
 * others are always 80..BF). Zero continuations with `valid` false marks a
 * byte that cannot start a sequence.
 */
struct Utf8Lead
{
	bool valid;
	int continuations;
	unsigned char firstMin;
	unsigned char firstMax;
	char32_t payload;
};

// The payload holds the lead byte's data bits. For E0 and F0 it is 0, and the raised first minimum
// (A0, 90) rejects overlong forms. ED's first maximum 9F rejects encoded surrogates, and F4's
// first maximum 8F stops at U+10FFFF. C0, C1, stray continuation bytes and F5 and above fall
// through as invalid.
Utf8Lead classifyLead (unsigned char byte)
{
	if (byte < 0x80)
		return {true, 0, 0, 0, byte};
	if (byte >= 0xC2 && byte <= 0xDF)
		return {true, 1, 0x80, 0xBF, char32_t (byte & 0x1F)};
	if (byte == 0xE0)
		return {true, 2, 0xA0, 0xBF, 0};
	if (byte == 0xED)
		return {true, 2, 0x80, 0x9F, 0xD};
	if (byte >= 0xE1 && byte <= 0xEF)
		return {true, 2, 0x80, 0xBF, char32_t (byte & 0x0F)};
	if (byte == 0xF0)
		return {true, 3, 0x90, 0xBF, 0};
	if (byte >= 0xF1 && byte <= 0xF3)
		return {true, 3, 0x80, 0xBF, char32_t (byte & 0x07)};
	if (byte == 0xF4)
		return {true, 3, 0x80, 0x8F, 4};
	return {false, 0, 0, 0, 0};
}

} // namespace

bool convert (const TChar* str, std::string& out)
{
	out.clear ();
	if (!str)
		return true;
	bool wellFormed = true;
	for (const TChar* unit = str; *unit != 0; ++unit)
	{
		char32_t codePoint = *unit;
		// Reading unit[1] stays in bounds because it is at most the terminating zero; the pair
		// D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
		if (isHighSurrogate (codePoint) && isLowSurrogate (unit[1]))
		{
			codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (char32_t (unit[1]) - 0xDC00);
			++unit;
		}
		else if (isHighSurrogate (codePoint) || isLowSurrogate (codePoint))
		{
			codePoint = replacementCharacter;
			wellFormed = false;
		}
		appendUtf8 (out, codePoint);
	}
	return wellFormed;
}

bool convert (const std::string& utf8Str, std::u16string& out)
{
	out.clear ();
	bool wellFormed = true;
	const size_t size = utf8Str.size ();
	size_t pos = 0;
	while (pos < size)
	{
		// For E2 82 41: E2 expects two continuations, 82 is taken and 41 is out of range, so one
		// U+FFFD is written and the next pass decodes 41 as 'A'.
		const Utf8Lead lead = classifyLead (static_cast<unsigned char> (utf8Str[pos++]));
		char32_t codePoint = lead.payload;
		bool complete = lead.valid;
		for (int i = 0; complete && i < lead.continuations; ++i)
		{
			const unsigned char min = i == 0 ? lead.firstMin : 0x80;
			const unsigned char max = i == 0 ? lead.firstMax : 0xBF;
			const unsigned char byte = pos < size ? static_cast<unsigned char> (utf8Str[pos]) : 0;
			// A byte outside the range ends the ill-formed part without being
			// taken into it; decoding resumes at that byte.
			complete = pos < size && byte >= min && byte <= max;
			if (complete)
			{
				codePoint = (codePoint << 6) | (byte & 0x3F);
				++pos;
			}
		}
		if (!complete)
		{
			codePoint = replacementCharacter;
			wellFormed = false;
		}
		appendUtf16 (out, codePoint);
	}
	return wellFormed;
}

std::string convert (const TChar* str)
{
	std::string out;
	convert (str, out);
	return out;
}

std::u16string convert (const std::string& utf8Str)
{
	std::u16string out;
	convert (utf8Str, out);
	return out;
}

} // namespace StringConvert
} // namespace Vst
} // namespace Steinberg
