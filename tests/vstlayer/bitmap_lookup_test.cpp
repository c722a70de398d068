/*
 * Tests how bitmaps named in a UI description are found. The PNG resources are registered during
 * static initialisation, a fresh resource folder is set for each test, a file in that folder wins
 * over the embedded resource of the same name, and a "#2x" entry supplies the surface for scale 2.
 * pngBytes encodes real one-colour PNGs with cairo, so the loader decodes real images.
 */
#include "vstlayer/vstgui/cbitmap.h"
#include "vstlayer/vstgui/embedded_resources.h"
#include "vstlayer/vstgui/uidescription.h"
#include "vstlayer/vstgui/vstguiinit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace VSTGUI;

// A PNG of one colour, as bytes.
std::vector<unsigned char> pngBytes (int width, int height, double red)
{
	// The surface is painted, then streamed as PNG through a callback that appends each chunk to
	// the vector passed in as the closure; the callback always reports success.
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, width, height);
	cairo_t* cr = cairo_create (surface);
	cairo_set_source_rgb (cr, red, 0, 0);
	cairo_paint (cr);
	cairo_destroy (cr);
	std::vector<unsigned char> bytes;
	cairo_surface_write_to_png_stream (
	    surface,
	    [] (void* closure, const unsigned char* data, unsigned int length) {
		    auto* out = static_cast<std::vector<unsigned char>*> (closure);
		    out->insert (out->end (), data, data + length);
		    return CAIRO_STATUS_SUCCESS;
	    },
	    &bytes);
	cairo_surface_destroy (surface);
	return bytes;
}

const std::vector<unsigned char> embeddedBack = pngBytes (36, 23, 1.0);
// 72 × 46 is exactly twice 36 × 23, so the #2x variant lines up with the 1x size at scale 2.
const std::vector<unsigned char> embeddedBack2x = pngBytes (72, 46, 1.0);
const unsigned char notPng[] = {1, 2, 3, 4};
const EmbeddedResource backResource {"TEST_BACK.PNG", "PNG", embeddedBack.data (), embeddedBack.size ()};
const EmbeddedResource back2xResource {"TEST_BACK_2X.PNG", "PNG", embeddedBack2x.data (), embeddedBack2x.size ()};
// The broken resource has type PNG but bytes that do not decode; the other one is registered as
// JPG, so a PNG lookup does not find it.
const EmbeddedResource brokenResource {"TEST_BROKEN.PNG", "PNG", notPng, sizeof (notPng)};
const EmbeddedResource otherTypeResource {"TEST_OTHER.PNG", "JPG", notPng, sizeof (notPng)};
// The registrations are made at static initialisation, before any test runs, and refer to the
// file-scope objects above, which live for the whole run.
const EmbeddedResourceRegistration registrations[] = {
    EmbeddedResourceRegistration (backResource), EmbeddedResourceRegistration (back2xResource),
    EmbeddedResourceRegistration (brokenResource), EmbeddedResourceRegistration (otherTypeResource)};

const char* const kBitmaps = R"({"vstgui-ui-description": {"version": "1", "bitmaps": {
	"back": {"path": "TEST_BACK.PNG"},
	"back#2x": {"path": "TEST_BACK_2X.PNG"},
	"broken": {"path": "TEST_BROKEN.PNG"},
	"other": {"path": "TEST_OTHER.PNG"},
	"missing": {"path": "NOWHERE.PNG"}}}})";

class BitmapLookup : public testing::Test
{
protected:
	void SetUp () override
	{
		char folderTemplate[] = "/tmp/quorvel-bitmaps-XXXXXX";
		// mkdtemp rewrites the XXXXXX in the array, so `folder` receives the unique path it
		// created.
		ASSERT_NE (mkdtemp (folderTemplate), nullptr);
		folder = folderTemplate;
		setResourceFolder (folder);
	}
	void TearDown () override
	{
		// The only file a test writes is removed first, because std::remove on the folder succeeds
		// only once it is empty; clearing the folder afterwards keeps it from reaching later
		// tests.
		std::remove ((folder + "/TEST_BACK.PNG").c_str ());
		std::remove (folder.c_str ());
		setResourceFolder ({});
	}

	std::string folder;
};

TEST_F (BitmapLookup, EmbeddedPngsByNameAndTypeWithTheirHighResolutionVariant)
{
	EXPECT_EQ (findEmbeddedResource ("TEST_BACK.PNG", "PNG"), &backResource);
	// Lookup matches the name case-sensitively and checks the type as well; a null name gives
	// null.
	EXPECT_EQ (findEmbeddedResource ("test_back.png", "PNG"), nullptr);
	EXPECT_EQ (findEmbeddedResource ("TEST_OTHER.PNG", "PNG"), nullptr);
	EXPECT_EQ (findEmbeddedResource (nullptr, "PNG"), nullptr);

	UIDescription description;
	ASSERT_TRUE (description.parseText (kBitmaps));
	CBitmap* back = description.getBitmap ("back");
	ASSERT_NE (back, nullptr);
	EXPECT_EQ (back->getSize (), CPoint (36, 23));
	double scale = 0;
	EXPECT_EQ (cairo_image_surface_get_width (back->getSurface (2.0, &scale)), 72);
	EXPECT_EQ (scale, 2.0);
	EXPECT_EQ (cairo_image_surface_get_width (back->getSurface (1.0, &scale)), 36);
	// A second request returns the same pointer, so the bitmap is loaded once and cached by the
	// description.
	EXPECT_EQ (description.getBitmap ("back"), back) << "loaded once";
	for (const char* name : {"broken", "other", "missing", "unlisted"})
		EXPECT_EQ (description.getBitmap (name), nullptr) << name;
}

TEST_F (BitmapLookup, AFileInTheResourceFolderComesBeforeTheEmbeddedOne)
{
	cairo_surface_t* file = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 5, 7);
	ASSERT_EQ (cairo_surface_write_to_png (file, (folder + "/TEST_BACK.PNG").c_str ()), CAIRO_STATUS_SUCCESS);
	cairo_surface_destroy (file);

	UIDescription description;
	ASSERT_TRUE (description.parseText (kBitmaps));
	CBitmap* back = description.getBitmap ("back");
	ASSERT_NE (back, nullptr);
	double scale = 0;
	EXPECT_EQ (cairo_image_surface_get_width (back->getSurface (1.0, &scale)), 5);
	// The 1x surface comes from the 5-wide file in the folder, while scale 2 still gets the
	// embedded 72-wide #2x variant.
	EXPECT_EQ (cairo_image_surface_get_width (back->getSurface (2.0, &scale)), 72);
}

} // namespace
