#pragma once

#include "vstlayer/vstgui/ccolor.h"
#include "vstlayer/vstgui/crect.h"

#include <cairo.h>

namespace VSTGUI {

/**
 * Drawing for views: a cairo context whose user space is in points, already
 * scaled by the scale factor, with its origin at the top-left of the drawing
 * view's parent. Does not own the cairo context.
 */
class CDrawContext
{
public:
	CDrawContext (cairo_t* cr, double scaleFactor) : cr (cr), scaleFactor (scaleFactor) {}

	cairo_t* getCairo () const { return cr; }
	double getScaleFactor () const { return scaleFactor; }

	void fillRect (const CRect& rect, const CColor& color);
	void frameRect (const CRect& rect, const CColor& color, CCoord lineWidth = 1.0);
	void setSourceColor (const CColor& color);

private:
	cairo_t* cr;
	double scaleFactor;
};

} // namespace VSTGUI
