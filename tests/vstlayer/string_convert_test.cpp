/*
 * Checks both directions of StringConvert::convert, each in two forms: one fills an out-parameter
 * and returns whether the input was well formed, the other returns the text. UTF-8 input is read
 * as the whole std::string, embedded zeros included. UTF-16 input is a zero-terminated pointer
 * read up to its first zero. Ill-formed parts become U+FFFD, and the tables fix how many
 * replacements each ill-formed run gives.
 */
#include "vstlayer/vst/string_convert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Steinberg::Vst;

struct Utf8Case
{
	const char* what;
	std::string utf8;
	std::u16string utf16;
	bool wellFormed;
};

class Utf8ToUtf16 : public testing::TestWithParam<Utf8Case>
{
};

TEST_P (Utf8ToUtf16, ConvertsAndReplacesIllFormedParts)
{
	const Utf8Case& c = GetParam ();
	std::u16string out;
	// The flag and the text are checked separately, so a right text with a wrong flag still fails.
	EXPECT_EQ (StringConvert::convert (c.utf8, out), c.wellFormed) << c.what;
	EXPECT_EQ (out, c.utf16) << c.what;
	// The returning form must give the same text as the out-parameter form.
	EXPECT_EQ (StringConvert::convert (c.utf8), c.utf16);
}

// Replacements follow the Unicode standard's "maximal subpart" practice.
INSTANTIATE_TEST_SUITE_P (
    Cases, Utf8ToUtf16,
    testing::Values (
        Utf8Case {"empty", "", u"", true},
        Utf8Case {"ascii", "abc", u"abc", true},
        Utf8Case {"two three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5", u"\u00E9\u20AC\U0001F3B5", true},
        Utf8Case {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
        Utf8Case {"embedded zero kept", std::string ("a\0b", 3), std::u16string (u"a\0b", 3), true},
        Utf8Case {"stray continuation", "a\x80z", u"a\uFFFDz", false},
        Utf8Case {"lead byte C0 (overlong)", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        Utf8Case {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
        Utf8Case {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        Utf8Case {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        Utf8Case {"lead byte F5", "\xF5z", u"\uFFFDz", false},
        Utf8Case {"truncated three-byte then ascii", "\xE2\x82z", u"\uFFFDz", false},
        Utf8Case {"truncated at the end", "ab\xF0\x9F\x8E", u"ab\uFFFD", false}),
    [] (const testing::TestParamInfo<Utf8Case>& info) { return "case" + std::to_string (info.index); });

struct Utf16Case
{
	const char* what;
	std::u16string utf16;
	std::string utf8;
	bool wellFormed;
};

class Utf16ToUtf8 : public testing::TestWithParam<Utf16Case>
{
};

TEST_P (Utf16ToUtf8, ConvertsUpToTheFirstZeroAndReplacesUnpairedSurrogates)
{
	const Utf16Case& c = GetParam ();
	std::string out;
	// Passing c_str() means the converter sees only the units before the first zero, which is why
	// one row expects just ab.
	EXPECT_EQ (StringConvert::convert (c.utf16.c_str (), out), c.wellFormed) << c.what;
	EXPECT_EQ (out, c.utf8) << c.what;
	EXPECT_EQ (StringConvert::convert (c.utf16.c_str ()), c.utf8) << c.what;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, Utf16ToUtf8,
    testing::Values (
        Utf16Case {"empty", u"", "", true},
        Utf16Case {"ascii", u"AB", "AB", true},
        Utf16Case {"bmp and pair", u"\u00E9\u20AC\U0001F3B5", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5", true},
        Utf16Case {"stops at the first zero", std::u16string (u"ab\0cd", 5), "ab", true},
        Utf16Case {"lone high surrogate at the end", u"ab\xD83C", "ab\xEF\xBF\xBD", false},
        Utf16Case {"lone low surrogate", u"\xDF35z", "\xEF\xBF\xBDz", false},
        Utf16Case {"two high surrogates then a low one", u"\xD83C\xD83C\xDFB5", "\xEF\xBF\xBD\xF0\x9F\x8E\xB5", false},
        // What a byte swap makes of "AB" is well formed; of U+00D8, a surrogate.
        Utf16Case {"swapped letters", u"\x4100\x4200", "\xE4\x84\x80\xE4\x88\x80", true},
        Utf16Case {"swapped U+00D8", u"\xD800", "\xEF\xBF\xBD", false}),
    [] (const testing::TestParamInfo<Utf16Case>& info) { return "case" + std::to_string (info.index); });

TEST (StringConvert, NullTextGivesEmptyString)
{
	std::string out = "old";
	// The cast picks the UTF-16 pointer overload; null counts as well formed and clears whatever
	// out held before.
	EXPECT_TRUE (StringConvert::convert (static_cast<const TChar*> (nullptr), out));
	EXPECT_EQ (out, "");
}

TEST (StringConvert, WellFormedTextSurvivesTheRoundTrip)
{
	// Holds a three-byte and a four-byte sequence, so both a single-unit and a paired UTF-16
	// result take part in the round trip.
	const std::string text = "Quorvel \xE2\x80\x94 \xF0\x9F\x8E\x9A gain";
	const std::u16string wide = StringConvert::convert (text);
	EXPECT_EQ (StringConvert::convert (wide.c_str ()), text);
}

} // namespace
