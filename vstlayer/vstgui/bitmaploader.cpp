/*
 * Finds a PNG by name, trying a file in the resource folder before the embedded resources, so a
 * file there wins over a resource of the same name; both paths decode through cairo and keep the
 * surface only when cairo reports success.
 */
#include "vstlayer/vstgui/bitmaploader.h"

#include "vstlayer/vstgui/embedded_resources.h"
#include "vstlayer/vstgui/vstguiinit.h"

#include <cstring>

namespace VSTGUI {

// cairo reports a failed load with an error surface rather than null, so the status is checked and
// the failed surface destroyed here, leaving callers a plain null test.
static cairo_surface_t* keepIfValid (cairo_surface_t* surface)
{
	if (cairo_surface_status (surface) == CAIRO_STATUS_SUCCESS)
		return surface;
	cairo_surface_destroy (surface);
	return nullptr;
}

static cairo_surface_t* loadFromFile (const std::string& name)
{
	const std::string& folder = getResourceFolder ();
	if (folder.empty () || name.empty ())
		return nullptr;
	const std::string path = folder + "/" + name;
	return keepIfValid (cairo_image_surface_create_from_png (path.c_str ()));
}

struct MemoryReader
{
	const unsigned char* data;
	size_t remaining;
};

// Stream callback for cairo, which must deliver exactly length bytes; a request past the end of
// the resource is a read error rather than a short read.
static cairo_status_t readFromMemory (void* closure, unsigned char* out, unsigned int length)
{
	auto* reader = static_cast<MemoryReader*> (closure);
	if (length > reader->remaining)
		return CAIRO_STATUS_READ_ERROR;
	std::memcpy (out, reader->data, length);
	reader->data += length;
	reader->remaining -= length;
	return CAIRO_STATUS_SUCCESS;
}

static cairo_surface_t* loadFromResource (const std::string& name)
{
	const EmbeddedResource* resource = findEmbeddedResource (name.c_str (), "PNG");
	if (!resource || !resource->data)
		return nullptr;
	MemoryReader reader {resource->data, resource->size};
	return keepIfValid (cairo_image_surface_create_from_png_stream (readFromMemory, &reader));
}

cairo_surface_t* loadPNGBitmap (const std::string& name)
{
	if (cairo_surface_t* surface = loadFromFile (name))
		return surface;
	return loadFromResource (name);
}

} // namespace VSTGUI
