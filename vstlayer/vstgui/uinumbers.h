#pragma once

#include "vstlayer/vstgui/vstguibase.h"

#include <cfloat>
#include <cstdint>

namespace VSTGUI {

/**
 * The numbers a numeric item of a UI description may hold, both ends
 * included. A number outside its range, or one that is not finite, is
 * invalid: the item counts as absent.
 */
struct NumberRange
{
	double min;
	double max;

	/** False for NaN and, the ends being finite, for infinities. */
	constexpr bool holds (double value) const { return value >= min && value <= max; }
};

/** The largest coordinate of a description, in points: each view and the
 * editor's window stay within what cairo and X11 can draw. */
constexpr CCoord kMaxCoordinate = 32767;

/** "origin": each of x and y. */
constexpr NumberRange kOriginRange {-kMaxCoordinate, kMaxCoordinate};
/** "size": width and height. */
constexpr NumberRange kSizeRange {0, kMaxCoordinate};
/** "height-of-one-image": a knob's frame is at least one point high. */
constexpr NumberRange kFrameHeightRange {1, kMaxCoordinate};
/** "min-value", "max-value", "default-value": what a control's float holds. */
constexpr NumberRange kControlValueRange {-FLT_MAX, FLT_MAX};
/** A font's "size", in points. */
constexpr NumberRange kFontSizeRange {1, 1000};
/** A bitmap's "scale-factor". */
constexpr NumberRange kScaleFactorRange {1, 16};
/** A "control-tags" value; a fraction is cut off. */
constexpr NumberRange kControlTagRange {INT32_MIN, INT32_MAX};

} // namespace VSTGUI
