/*
 * Stores a node's attributes as a name-to-text map and parses typed values from that text on each
 * request, checking numbers against a NumberRange.
 */
#include "vstlayer/vstgui/uiattributes.h"

#include <cstdlib>

namespace VSTGUI {

void UIAttributes::setAttribute (const std::string& name, const std::string& value)
{
	// A repeated name replaces the earlier value.
	values[name] = value;
}

bool UIAttributes::hasAttribute (const std::string& name) const
{
	return values.count (name) != 0;
}

const std::string* UIAttributes::getAttributeValue (const std::string& name) const
{
	auto it = values.find (name);
	return it == values.end () ? nullptr : &it->second;
}

// Reads one number at `text`, skipping leading blanks; advances `text`.
static bool readNumber (const char*& text, double& value)
{
	// When strtod reads nothing, end equals text, so the caller gets false and text stays where it
	// was.
	char* end = nullptr;
	value = std::strtod (text, &end);
	if (end == text)
		return false;
	text = end;
	return true;
}

bool UIAttributes::getPointAttribute (const std::string& name, CPoint& point, const NumberRange& range) const
{
	const std::string* value = getAttributeValue (name);
	if (!value)
		return false;
	const char* text = value->c_str ();
	double x = 0, y = 0;
	if (!readNumber (text, x))
		return false;
	while (*text == ' ')
		++text;
	// The separator must be a comma: "10 20" fails here, while "10,20" and "10 , 20" both pass.
	if (*text++ != ',')
		return false;
	if (!readNumber (text, y))
		return false;
	while (*text == ' ')
		++text;
	// Only trailing spaces may follow y, so "1,2px" fails.
	if (*text != '\0' || !range.holds (x) || !range.holds (y))
		return false;
	point = CPoint (x, y);
	return true;
}

bool UIAttributes::getDoubleAttribute (const std::string& name, double& result, const NumberRange& range) const
{
	const std::string* value = getAttributeValue (name);
	if (!value)
		return false;
	const char* text = value->c_str ();
	double number = 0;
	if (!readNumber (text, number) || *text != '\0' || !range.holds (number))
		return false;
	result = number;
	return true;
}

bool UIAttributes::getBooleanAttribute (const std::string& name, bool& result) const
{
	const std::string* value = getAttributeValue (name);
	if (!value || (*value != "true" && *value != "false"))
		return false;
	result = *value == "true";
	return true;
}

} // namespace VSTGUI
