#pragma once

#include "vstlayer/vstgui/crect.h"

#include <cairo.h>
#include <vector>

namespace VSTGUI {

/**
 * An image, possibly with high-resolution variants (scale factor 2 etc.).
 * Its size in points is that of the scale-1 image, or of the first variant
 * divided by its scale factor. Owns its cairo surfaces. Views that show a
 * bitmap do not own it: whoever made it (the UI description for the ones it
 * loads) keeps it alive as long as the views.
 */
class CBitmap
{
public:
	/** Takes ownership of `surface` (an image surface, or null for none),
	 * shown at `scaleFactor`. */
	explicit CBitmap (cairo_surface_t* surface, double scaleFactor = 1.0);
	~CBitmap ();
	CBitmap (const CBitmap&) = delete;
	CBitmap& operator= (const CBitmap&) = delete;

	/** Adds a variant for another scale factor; takes ownership of `surface`.
	 * A variant of a scale factor already held replaces it. */
	void addVariant (cairo_surface_t* surface, double scaleFactor);

	CCoord getWidth () const;
	CCoord getHeight () const;
	CPoint getSize () const { return {getWidth (), getHeight ()}; }

	/** The variant to draw with at `scaleFactor`: the exact one if held, else
	 * the largest; null for a bitmap made from no surface. */
	cairo_surface_t* getSurface (double scaleFactor, double* surfaceScale = nullptr) const;

	/** Draws the part of the bitmap that starts at `offset` (points) into
	 * `dest` (frame coordinates), clipped to `dest`. */
	void draw (CDrawContext* context, const CRect& dest, const CPoint& offset = {}) const;

private:
	struct Variant
	{
		cairo_surface_t* surface;
		double scaleFactor;
	};
	std::vector<Variant> variants;
};

} // namespace VSTGUI
