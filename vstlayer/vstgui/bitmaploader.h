#pragma once

#include <cairo.h>
#include <string>

namespace VSTGUI {

/**
 * Loads a PNG image by its file name: first a file of that name in the
 * resource folder, then an embedded resource of that name and type "PNG".
 * Returns a new image surface owned by the caller, or null when neither is
 * found or the data is not a PNG.
 */
cairo_surface_t* loadPNGBitmap (const std::string& name);

} // namespace VSTGUI
