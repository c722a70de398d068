/*
 * Checks readUIDescriptionJSON, which parses JSON into UIDescriptionData: templates become trees
 * of UINode, and bitmaps, control tags, colors and fonts become lists. wrap puts a body under the
 * required top-level key with version 1. The tests cover repeated child keys, high-resolution
 * bitmap names, numbers that are invalid and so count as absent, rejected documents, and nesting
 * too deep to build.
 */
#include "vstlayer/vstgui/uidescriptionreader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace VSTGUI;

// body must begin with a key, since it follows the version and a comma; the braces are closed
// here.
std::string wrap (const std::string& body)
{
	return R"({"vstgui-ui-description": {"version": "1", )" + body + "}}";
}

TEST (UIDescriptionReader, KeepsRepeatedChildKeysInDocumentOrder)
{
	// The key COnOffButton appears three times at one level; all three entries must survive, in
	// document order, rather than one per key.
	const std::string json = wrap (R"("templates": {"view": {
		"attributes": {"class": "CViewContainer", "size": "10, 20"},
		"children": {
			"COnOffButton": {"attributes": {"origin": "1, 0"}},
			"CTextLabel": {"attributes": {"title": "a"}},
			"COnOffButton": {"attributes": {"origin": "2, 0"}},
			"CViewContainer": {"children": {"CTextLabel": {"attributes": {"title": "b"}}}},
			"COnOffButton": {"attributes": {"origin": "3, 0"}}
		}}})");
	UIDescriptionData data;
	std::string error;
	ASSERT_TRUE (readUIDescriptionJSON (json, data, error)) << error;
	ASSERT_EQ (data.templates.size (), 1u);
	const UINode& view = data.templates[0];
	EXPECT_EQ (view.key, "view");
	EXPECT_EQ (view.getClassName (), "CViewContainer");
	std::vector<std::string> keys;
	std::vector<std::string> origins;
	for (const UINode& child : view.children)
	{
		keys.push_back (child.key);
		// Only the buttons carry origins, so this list shows that each button landed where its
		// entry stood.
		if (const std::string* origin = child.attributes.getAttributeValue ("origin"))
			origins.push_back (*origin);
	}
	EXPECT_EQ (keys, (std::vector<std::string> {"COnOffButton", "CTextLabel", "COnOffButton",
	                                            "CViewContainer", "COnOffButton"}));
	EXPECT_EQ (origins, (std::vector<std::string> {"1, 0", "2, 0", "3, 0"}));
	ASSERT_EQ (view.children[3].children.size (), 1u);
	EXPECT_EQ (view.children[3].children[0].getClassName (), "CTextLabel");
}

TEST (UIDescriptionReader, ReadsHighResolutionBitmapVariantsUnderTheBaseName)
{
	// knob#2x and back#2.0x are read as 2x variants of knob and back and kept in file order, even
	// when the variant comes first; broken has no path and is dropped.
	const std::string json = wrap (R"("bitmaps": {
		"knob": {"path": "KNOB.PNG"},
		"knob#2x": {"path": "KNOB_2X.PNG"},
		"back#2.0x": {"path": "BACK_2X.PNG"},
		"back": {"path": "BACK.PNG"},
		"face": {"path": "FACE_3X.PNG", "scale-factor": "3"},
		"broken": {"scale-factor": "2"}
	})");
	UIDescriptionData data;
	std::string error;
	ASSERT_TRUE (readUIDescriptionJSON (json, data, error)) << error;
	struct Expected
	{
		const char* name;
		const char* path;
		double scale;
	};
	const Expected expected[] = {{"knob", "KNOB.PNG", 1}, {"knob", "KNOB_2X.PNG", 2},
	                             {"back", "BACK_2X.PNG", 2}, {"back", "BACK.PNG", 1},
	                             {"face", "FACE_3X.PNG", 3}};
	ASSERT_EQ (data.bitmaps.size (), std::size (expected));
	for (size_t i = 0; i < std::size (expected); ++i)
	{
		EXPECT_EQ (data.bitmaps[i].name, expected[i].name) << i;
		EXPECT_EQ (data.bitmaps[i].path, expected[i].path) << i;
		EXPECT_EQ (data.bitmaps[i].scaleFactor, expected[i].scale) << i;
	}
}

TEST (UIDescriptionReader, ReadsControlTagsColorsAndFonts)
{
	// Plain is a bare number and is still read; Bad is not a number, so its tag is left out.
	const std::string json = wrap (R"("control-tags": {"Bypass": "0", "Send": "1000", "Plain": 7, "Bad": "x"},
		"colors": {"text": "#102030FF"},
		"fonts": {"small": {"font-name": "Sans", "size": "9"}})");
	UIDescriptionData data;
	std::string error;
	ASSERT_TRUE (readUIDescriptionJSON (json, data, error)) << error;
	EXPECT_EQ (data.version, "1");
	EXPECT_EQ (data.controlTags, (std::vector<std::pair<std::string, int32_t>> {
	                                 {"Bypass", 0}, {"Send", 1000}, {"Plain", 7}}));
	ASSERT_EQ (data.colors.size (), 1u);
	EXPECT_EQ (data.colors[0].second, "#102030FF");
	ASSERT_EQ (data.fonts.size (), 1u);
	EXPECT_EQ (data.fonts[0].second, 9.0);
}

// A number that is not finite, or out of its range, counts as absent: the
// tag is not declared, the font keeps 12 points, the bitmap its scale factor.
TEST (UIDescriptionReader, ANumberThatIsNotFiniteOrOutOfItsRangeCountsAsAbsent)
{
	struct Row
	{
		const char* value;          // JSON: a quoted text or a bare number
		std::optional<int32_t> tag; // none when invalid
		double fontSize;            // 12 when invalid
		double scale;               // 1 when invalid
	};
	const std::nullopt_t none = std::nullopt;
	// Worked rows: 7.9 gives tag 7, cut toward zero, yet font size and scale 7.9. 1000 is a valid
	// tag and font size but not a valid scale. -2 and 0.5 are valid only as tags.
	const Row rows[] = {
	    {R"("0")", 0, 12, 1},
	    {R"("7.9")", 7, 7.9, 7.9},
	    {"5", 5, 5, 5},
	    {R"("16")", 16, 16, 16},
	    {R"("1000")", 1000, 1000, 1},
	    {R"("2147483647")", INT32_MAX, 12, 1},
	    {R"("-2147483648")", INT32_MIN, 12, 1},
	    {R"("-2")", -2, 12, 1},
	    {R"("0.5")", 0, 12, 1},
	    {R"("1e-300")", 0, 12, 1},
	    {"1e-300", 0, 12, 1},
	    {R"("1e10")", none, 12, 1},
	    {"1e10", none, 12, 1},
	    {R"("-1e10")", none, 12, 1},
	    {R"("2147483648")", none, 12, 1},
	    {R"("-2147483649")", none, 12, 1},
	    {R"("nan")", none, 12, 1},
	    {R"("-nan")", none, 12, 1},
	    {R"("inf")", none, 12, 1},
	    {R"("-infinity")", none, 12, 1},
	    {R"("1e2018")", none, 12, 1},
	    {R"("")", none, 12, 1},
	    {R"("12abc")", none, 12, 1},
	    {"true", none, 12, 1},
	};
	for (const Row& row : rows)
	{
		SCOPED_TRACE (row.value);
		const std::string value = row.value;
		// The same value goes into all four places, so one document checks the tag, the font size
		// and both bitmap scales.
		const std::string json = wrap (R"("control-tags": {"T": )" + value + R"(},
			"fonts": {"f": {"size": )" + value + R"(}},
			"bitmaps": {"b": {"path": "B.PNG", "scale-factor": )" + value + R"(},
			            "b#2x": {"path": "B_2X.PNG", "scale-factor": )" + value + "}}");
		UIDescriptionData data;
		std::string error;
		ASSERT_TRUE (readUIDescriptionJSON (json, data, error)) << error;
		if (row.tag)
			EXPECT_EQ (data.controlTags, (std::vector<std::pair<std::string, int32_t>> {{"T", *row.tag}}));
		else
			EXPECT_TRUE (data.controlTags.empty ());
		ASSERT_EQ (data.fonts.size (), 1u);
		EXPECT_EQ (data.fonts[0].second, row.fontSize);
		ASSERT_EQ (data.bitmaps.size (), 2u);
		EXPECT_EQ (data.bitmaps[0].scaleFactor, row.scale);
		// A valid value overrides the #2x suffix, as the 7.9 row shows; an invalid one leaves the
		// suffix's 2.
		EXPECT_EQ (data.bitmaps[1].scaleFactor, row.scale == 1 ? 2 : row.scale) << "the name's #2x stands";
	}
}

TEST (UIDescriptionReader, RejectsTextThatIsNotADescription)
{
	// Each text fails for its own reason: it is empty, unfinished, an array, missing the top-level
	// key, holding a top-level value that is no object, or followed by trailing text.
	for (const char* text : {"", "{", "[1, 2]", R"({"templates": {}})",
	                         R"({"vstgui-ui-description": 3})", "{\"vstgui-ui-description\": {} } trailing"})
	{
		UIDescriptionData data;
		std::string error;
		EXPECT_FALSE (readUIDescriptionJSON (text, data, error)) << text;
		EXPECT_FALSE (error.empty ()) << text;
	}
}

TEST (UIDescriptionReader, RefusesNestingTooDeepToBuildWithoutCrashing)
{
	// Builds a template depth containers deep, each one inside the previous one's children.
	const auto nested = [] (int depth) {
		std::string open, close;
		for (int i = 0; i < depth; ++i)
		{
			open += R"({"children": {"CViewContainer": )";
			close += "}}";
		}
		return wrap (R"("templates": {"view": )" + open + "{}" + close + "}");
	};
	UIDescriptionData data;
	std::string error;
	// 99 levels are read. 100000 levels are refused with a nested deeper error, and a run of
	// 200000 open brackets is refused too.
	EXPECT_TRUE (readUIDescriptionJSON (nested (99), data, error)) << error;
	EXPECT_FALSE (readUIDescriptionJSON (nested (100000), data, error));
	EXPECT_NE (error.find ("nested deeper"), std::string::npos) << error;
	EXPECT_FALSE (readUIDescriptionJSON (std::string (200000, '['), data, error));
}

} // namespace
