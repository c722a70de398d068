/*
 * Parses "#rrggbb" and "#rrggbbaa" hex colour strings into CColor.
 */
#include "vstlayer/vstgui/ccolor.h"

#include <cctype>

namespace VSTGUI {

static int hexDigit (char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	// The cast to unsigned char keeps tolower defined for bytes above 127.
	c = static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	return -1;
}

bool CColor::fromString (const std::string& text)
{
	if (text.empty () || text[0] != '#' || (text.size () != 7 && text.size () != 9))
		return false;
	// Alpha starts at 255 so "#rrggbb" comes out opaque: "#FF8000" gives 255, 128, 0, 255. Digits
	// are parsed into this array first, so a bad digit leaves the colour unchanged.
	uint8_t channels[4] {0, 0, 0, 255};
	for (size_t i = 1, channel = 0; i < text.size (); i += 2, ++channel)
	{
		int high = hexDigit (text[i]);
		int low = hexDigit (text[i + 1]);
		if (high < 0 || low < 0)
			return false;
		channels[channel] = static_cast<uint8_t> (high * 16 + low);
	}
	red = channels[0];
	green = channels[1];
	blue = channels[2];
	alpha = channels[3];
	return true;
}

} // namespace VSTGUI
