/*
 * Turns description JSON into UIDescriptionData with rapidjson: the text is parsed iteratively,
 * the "vstgui-ui-description" root is located, and each known section is read by its own function
 * into vectors in document order. Section readers skip members of the wrong shape rather than
 * failing, so only a parse error, a missing root or a too-deep template makes the whole read fail.
 * Numbers are accepted as JSON numbers or as strings holding exactly one number, and each is
 * checked against a NumberRange before it is stored.
 */
#include "vstlayer/vstgui/uidescriptionreader.h"

#include "vstlayer/vstgui/uinumbers.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdlib>
#include <cstring>

namespace VSTGUI {

using JsonValue = rapidjson::Value;

// Attribute values are strings in the format; numbers and booleans written
// without quotes are taken as their text.
static bool valueAsText (const JsonValue& value, std::string& text)
{
	// An integer becomes its exact decimal text, e.g. 42 gives "42"; other numbers go through
	// std::to_string, which writes six decimals, so 0.5 becomes "0.500000".
	if (value.IsString ())
		text.assign (value.GetString (), value.GetStringLength ());
	else if (value.IsBool ())
		text = value.GetBool () ? "true" : "false";
	else if (value.IsInt64 ())
		text = std::to_string (value.GetInt64 ());
	else if (value.IsNumber ())
		text = std::to_string (value.GetDouble ());
	else
		return false;
	return true;
}

// A number, or a text that is one number and nothing else, within `range`;
// false, with `number` unchanged, for anything else.
static bool valueAsNumber (const JsonValue& value, double& number, const NumberRange& range)
{
	double result = 0;
	if (value.IsNumber ())
		result = value.GetDouble ();
	else if (value.IsString ())
	{
		char* end = nullptr;
		result = std::strtod (value.GetString (), &end);
		// The whole string must be the number: "12" passes, "12pt" fails.
		if (end == value.GetString () || *end != '\0')
			return false;
	}
	else
		return false;
	if (!range.holds (result))
		return false;
	number = result;
	return true;
}

static const JsonValue* findObject (const JsonValue& parent, const char* name)
{
	auto it = parent.FindMember (name);
	if (it == parent.MemberEnd () || !it->value.IsObject ())
		return nullptr;
	return &it->value;
}

static bool endsWith (const std::string& text, const char* suffix)
{
	const size_t n = std::strlen (suffix);
	return text.size () >= n && text.compare (text.size () - n, n, suffix) == 0;
}

// "name#2x" / "name#2.0x" is the scale-2 variant of "name".
static void splitScaleSuffix (std::string& name, double& scaleFactor)
{
	for (const char* suffix : {"#2x", "#2.0x"})
	{
		if (endsWith (name, suffix))
		{
			// E.g. "knob#2x" becomes "knob" with scale 2, so both entries merge into one bitmap in
			// UIDescription::getBitmap.
			name.resize (name.size () - std::strlen (suffix));
			scaleFactor = 2.0;
			return;
		}
	}
}

static void readBitmaps (const JsonValue& section, UIDescriptionData& data)
{
	for (auto it = section.MemberBegin (); it != section.MemberEnd (); ++it)
	{
		if (!it->value.IsObject ())
			continue;
		UIBitmapEntry entry;
		entry.name.assign (it->name.GetString (), it->name.GetStringLength ());
		// The suffix is applied before "scale-factor" is read, so a valid scale-factor overrides
		// it and an invalid one leaves the suffix's value.
		splitScaleSuffix (entry.name, entry.scaleFactor);
		auto path = it->value.FindMember ("path");
		// An entry without a usable "path" is dropped.
		if (path == it->value.MemberEnd () || !valueAsText (path->value, entry.path))
			continue;
		auto scale = it->value.FindMember ("scale-factor");
		if (scale != it->value.MemberEnd ())
			valueAsNumber (scale->value, entry.scaleFactor, kScaleFactorRange);
		data.bitmaps.push_back (std::move (entry));
	}
}

static void readColors (const JsonValue& section, UIDescriptionData& data)
{
	for (auto it = section.MemberBegin (); it != section.MemberEnd (); ++it)
	{
		std::string value;
		if (valueAsText (it->value, value))
			data.colors.emplace_back (it->name.GetString (), value);
	}
}

static void readFonts (const JsonValue& section, UIDescriptionData& data)
{
	for (auto it = section.MemberBegin (); it != section.MemberEnd (); ++it)
	{
		if (!it->value.IsObject ())
			continue;
		// A font without a valid "size" keeps 12 points.
		double size = 12.0;
		auto sizeMember = it->value.FindMember ("size");
		if (sizeMember != it->value.MemberEnd ())
			valueAsNumber (sizeMember->value, size, kFontSizeRange);
		data.fonts.emplace_back (it->name.GetString (), size);
	}
}

static void readControlTags (const JsonValue& section, UIDescriptionData& data)
{
	for (auto it = section.MemberBegin (); it != section.MemberEnd (); ++it)
	{
		double tag = 0;
		// Non-numeric or out-of-range tags are left out, so the cast only sees values that passed
		// kControlTagRange.
		if (valueAsNumber (it->value, tag, kControlTagRange))
			data.controlTags.emplace_back (it->name.GetString (), static_cast<int32_t> (tag));
	}
}

// Deeper view trees are refused, so that neither reading nor building one
// can exhaust the stack.
static const int kMaxViewDepth = 100;

static bool readNode (const JsonValue& object, UINode& node, int depth)
{
	// A template root is depth 1, so a tree of 100 levels is accepted and one of 101 fails the
	// whole read.
	if (depth > kMaxViewDepth)
		return false;
	if (const JsonValue* attributes = findObject (object, "attributes"))
	{
		for (auto it = attributes->MemberBegin (); it != attributes->MemberEnd (); ++it)
		{
			std::string value;
			// Array, object and null values are dropped; a repeated name keeps the last value,
			// since later members overwrite earlier ones.
			if (valueAsText (it->value, value))
				node.attributes.setAttribute (it->name.GetString (), value);
		}
	}
	// Children are keyed by class name and a key may repeat: walk the
	// members in document order and keep every one.
	if (const JsonValue* children = findObject (object, "children"))
	{
		for (auto it = children->MemberBegin (); it != children->MemberEnd (); ++it)
		{
			if (!it->value.IsObject ())
				continue;
			UINode child;
			child.key.assign (it->name.GetString (), it->name.GetStringLength ());
			// A too-deep child aborts at once, and the false propagates up to
			// readUIDescriptionJSON.
			if (!readNode (it->value, child, depth + 1))
				return false;
			node.children.push_back (std::move (child));
		}
	}
	return true;
}

static bool readTemplates (const JsonValue& section, UIDescriptionData& data)
{
	for (auto it = section.MemberBegin (); it != section.MemberEnd (); ++it)
	{
		if (!it->value.IsObject ())
			continue;
		UINode node;
		node.key.assign (it->name.GetString (), it->name.GetStringLength ());
		if (!readNode (it->value, node, 1))
			return false;
		data.templates.push_back (std::move (node));
	}
	return true;
}

bool readUIDescriptionJSON (const std::string& text, UIDescriptionData& data, std::string& error)
{
	rapidjson::Document document;
	// Iterative parsing: nesting depth does not grow the stack.
	document.Parse<rapidjson::kParseIterativeFlag> (text.c_str (), text.size ());
	if (document.HasParseError ())
	{
		// rapidjson reports the byte offset of the error within text.
		error = std::string ("JSON error at offset ") + std::to_string (document.GetErrorOffset ()) +
		        ": " + rapidjson::GetParseError_En (document.GetParseError ());
		return false;
	}
	if (!document.IsObject ())
	{
		error = "the document is not a JSON object";
		return false;
	}
	const JsonValue* root = findObject (document, "vstgui-ui-description");
	if (!root)
	{
		error = "no \"vstgui-ui-description\" object";
		return false;
	}
	// Data is cleared only once the root is found; a failed template read leaves it partly filled.
	data = UIDescriptionData ();
	// A missing or non-scalar version leaves it empty.
	auto version = root->FindMember ("version");
	if (version != root->MemberEnd ())
		valueAsText (version->value, data.version);
	if (const JsonValue* section = findObject (*root, "bitmaps"))
		readBitmaps (*section, data);
	if (const JsonValue* section = findObject (*root, "fonts"))
		readFonts (*section, data);
	if (const JsonValue* section = findObject (*root, "colors"))
		readColors (*section, data);
	if (const JsonValue* section = findObject (*root, "control-tags"))
		readControlTags (*section, data);
	const JsonValue* templates = findObject (*root, "templates");
	// Only template depth can fail here; the other section readers never fail.
	if (templates && !readTemplates (*templates, data))
	{
		error = "views nested deeper than " + std::to_string (kMaxViewDepth) + " levels";
		return false;
	}
	return true;
}

} // namespace VSTGUI
