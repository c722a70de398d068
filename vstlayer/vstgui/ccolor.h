#pragma once

#include <cstdint>
#include <string>

namespace VSTGUI {

/** An 8-bit-per-channel colour with alpha (255 opaque). */
struct CColor
{
	uint8_t red {0};
	uint8_t green {0};
	uint8_t blue {0};
	uint8_t alpha {255};

	bool operator== (const CColor& o) const
	{
		return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
	}
	bool operator!= (const CColor& o) const { return !(*this == o); }

	/** Parses "#rrggbb" or "#rrggbbaa"; answers false and leaves the colour
	 * as it was for anything else. */
	bool fromString (const std::string& text);
};

constexpr CColor kBlackCColor {0, 0, 0, 255};
constexpr CColor kWhiteCColor {255, 255, 255, 255};
constexpr CColor kTransparentCColor {0, 0, 0, 0};

} // namespace VSTGUI
