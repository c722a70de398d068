/*
 * Fills and outlines rectangles on the borrowed cairo context, turning 0..255 colour channels into
 * cairo's 0..1.
 */
#include "vstlayer/vstgui/cdrawcontext.h"

namespace VSTGUI {

void CDrawContext::setSourceColor (const CColor& color)
{
	cairo_set_source_rgba (cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
	                       color.alpha / 255.0);
}

void CDrawContext::fillRect (const CRect& rect, const CColor& color)
{
	setSourceColor (color);
	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	cairo_fill (cr);
}

void CDrawContext::frameRect (const CRect& rect, const CColor& color, CCoord lineWidth)
{
	setSourceColor (color);
	cairo_set_line_width (cr, lineWidth);
	// cairo strokes centred on the path, so the path is inset by half the line width to keep the
	// ink inside rect: a 10-point rect with width 2 has its path at 1..9 and ink at 0..10.
	const CCoord inset = lineWidth / 2;
	cairo_rectangle (cr, rect.left + inset, rect.top + inset, rect.getWidth () - lineWidth,
	                 rect.getHeight () - lineWidth);
	cairo_stroke (cr);
}

} // namespace VSTGUI
