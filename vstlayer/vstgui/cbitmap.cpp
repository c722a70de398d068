/*
 * Holds one cairo image surface per scale factor and picks one to draw with: getSurface prefers an
 * exact scale match and otherwise the largest scale. getWidth, getHeight and draw divide that
 * variant's pixels by its scale to work in points. The bitmap destroys every surface it holds.
 */
#include "vstlayer/vstgui/cbitmap.h"

#include "vstlayer/vstgui/cdrawcontext.h"

namespace VSTGUI {

CBitmap::CBitmap (cairo_surface_t* surface, double scaleFactor)
{
	addVariant (surface, scaleFactor);
}

CBitmap::~CBitmap ()
{
	for (auto& variant : variants)
		cairo_surface_destroy (variant.surface);
}

void CBitmap::addVariant (cairo_surface_t* surface, double scaleFactor)
{
	if (!surface)
		return;
	// A non-positive scale is treated as 1; a null surface was dropped above, so no variant ever
	// holds null.
	if (scaleFactor <= 0)
		scaleFactor = 1.0;
	for (auto& variant : variants)
	{
		if (variant.scaleFactor == scaleFactor)
		{
			// The replaced surface is destroyed here, since the bitmap owns it.
			cairo_surface_destroy (variant.surface);
			variant.surface = surface;
			return;
		}
	}
	variants.push_back ({surface, scaleFactor});
}

CCoord CBitmap::getWidth () const
{
	double scale = 1.0;
	cairo_surface_t* surface = getSurface (1.0, &scale);
	// A 200-pixel-wide surface held at scale 2 gives 100 points.
	return surface ? cairo_image_surface_get_width (surface) / scale : 0;
}

CCoord CBitmap::getHeight () const
{
	double scale = 1.0;
	cairo_surface_t* surface = getSurface (1.0, &scale);
	return surface ? cairo_image_surface_get_height (surface) / scale : 0;
}

cairo_surface_t* CBitmap::getSurface (double scaleFactor, double* surfaceScale) const
{
	if (variants.empty ())
		return nullptr;
	const Variant* best = &variants.front ();
	for (auto& variant : variants)
	{
		if (variant.scaleFactor == scaleFactor)
		{
			best = &variant;
			break;
		}
		// With variants at 1 and 2, a request for 1.5 finds no exact match and gets the scale-2
		// one.
		if (variant.scaleFactor > best->scaleFactor)
			best = &variant;
	}
	if (surfaceScale)
		*surfaceScale = best->scaleFactor;
	return best->surface;
}

void CBitmap::draw (CDrawContext* context, const CRect& dest, const CPoint& offset) const
{
	double scale = 1.0;
	cairo_surface_t* surface = getSurface (context->getScaleFactor (), &scale);
	if (!surface)
		return;
	cairo_t* cr = context->getCairo ();
	cairo_save (cr);
	cairo_rectangle (cr, dest.left, dest.top, dest.getWidth (), dest.getHeight ());
	cairo_clip (cr);
	// The translation puts the bitmap point at `offset` on dest's top-left, and the 1/scale
	// scaling maps surface pixels to points, so a scale-2 variant with offset (0, 30) shows pixel
	// row 60 at dest.top.
	cairo_translate (cr, dest.left - offset.x, dest.top - offset.y);
	cairo_scale (cr, 1.0 / scale, 1.0 / scale);
	cairo_set_source_surface (cr, surface, 0, 0);
	cairo_pattern_set_filter (cairo_get_source (cr), CAIRO_FILTER_GOOD);
	cairo_paint (cr);
	cairo_restore (cr);
}

} // namespace VSTGUI
