/*
 * Points and rectangles in floating-point coordinates, with the arithmetic the views use for
 * layout, hit testing and collecting redraw areas. A rectangle is stored as two corners; its width
 * and height are derived from them.
 */
#pragma once

#include "vstlayer/vstgui/vstguibase.h"

namespace VSTGUI {

struct CPoint
{
	CCoord x {0};
	CCoord y {0};

	CPoint () = default;
	CPoint (CCoord x, CCoord y) : x (x), y (y) {}
	CPoint& offset (CCoord dx, CCoord dy)
	{
		x += dx;
		y += dy;
		return *this;
	}
	bool operator== (const CPoint& o) const { return x == o.x && y == o.y; }
	bool operator!= (const CPoint& o) const { return !(*this == o); }
};

/** A rectangle from its top-left corner (left, top) to its bottom-right one,
 * which is outside it. */
struct CRect
{
	CCoord left {0};
	CCoord top {0};
	CCoord right {0};
	CCoord bottom {0};

	CRect () = default;
	CRect (CCoord l, CCoord t, CCoord r, CCoord b) : left (l), top (t), right (r), bottom (b) {}
	// The second point is a width and height, not a corner: origin (10, 20) with size (30, 40)
	// gives right 40 and bottom 60.
	CRect (const CPoint& origin, const CPoint& size)
	: left (origin.x), top (origin.y), right (origin.x + size.x), bottom (origin.y + size.y)
	{
	}

	CCoord getWidth () const { return right - left; }
	CCoord getHeight () const { return bottom - top; }
	CPoint getTopLeft () const { return {left, top}; }
	CPoint getSize () const { return {getWidth (), getHeight ()}; }
	// Zero or negative width or height counts as empty.
	bool isEmpty () const { return right <= left || bottom <= top; }

	CRect& offset (CCoord dx, CCoord dy)
	{
		left += dx;
		right += dx;
		top += dy;
		bottom += dy;
		return *this;
	}
	// Keeps the width and height and puts the top-left corner at `p`.
	CRect& moveTo (const CPoint& p) { return offset (p.x - left, p.y - top); }
	bool pointInside (const CPoint& p) const
	{
		// Right and bottom are exclusive: (0, 0, 10, 10) holds (9, 9) but not (10, 5).
		return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
	}
	bool rectOverlap (const CRect& o) const
	{
		// Rectangles that only share an edge do not overlap.
		return right > o.left && left < o.right && bottom > o.top && top < o.bottom;
	}
	/** Grows this rectangle to hold `o` as well; an empty one takes `o`. */
	CRect& unite (const CRect& o)
	{
		if (o.isEmpty ())
			return *this;
		if (isEmpty ())
			return *this = o;
		// (0, 0, 10, 10) united with (5, 5, 20, 8) gives (0, 0, 20, 10).
		left = left < o.left ? left : o.left;
		top = top < o.top ? top : o.top;
		right = right > o.right ? right : o.right;
		bottom = bottom > o.bottom ? bottom : o.bottom;
		return *this;
	}
	bool operator== (const CRect& o) const
	{
		return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
	}
	bool operator!= (const CRect& o) const { return !(*this == o); }
};

} // namespace VSTGUI
