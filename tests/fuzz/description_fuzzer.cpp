// Any bytes as the editor description: read, then the template "view" built
// as the editor builds it (the editor as the root controller, the plug-in's
// controller as its delegate, which makes the "MessageController"
// sub-controllers), put into a frame of the template's size, drawn into an
// image at scale 1 and 2, and every control clicked and dragged. Bitmaps
// come from the module's embedded resources.
//
// Properties:
// - A description that cannot be read says why.
// - A template size that is given is finite; so is the rectangle of every
//   view built and the frame height of every knob.
// - Every control's value is finite, and its normalized value in [0, 1],
//   when built and after the mouse has played with it.
// - Drawing leaves the cairo context without error.
// - Deleting the views deletes every sub-controller they made.
#include "tests/fuzz/fuzz_check.h"

#include "source/controller/vell_controller.h"
#include "source/controller/vell_ui_message_controller.h"
#include "tools/hostkit/hostkit.h"
#include "vstlayer/vstgui/cdrawcontext.h"
#include "vstlayer/vstgui/cframe.h"
#include "vstlayer/vstgui/ccontrol.h"
#include "vstlayer/vstgui/cknob.h"
#include "vstlayer/vstgui/cviewcontainer.h"
#include "vstlayer/vstgui/uidescription.h"
#include "vstlayer/vstgui/vst3editor.h"
#include "vstlayer/vstgui/vstguiinit.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace VSTGUI;

// Fontconfig keeps its configuration and caches until FcFini, which a
// plug-in must never call; text drawing loads them. Not leaks of ours.
extern "C" const char* __lsan_default_suppressions ();
extern "C" __attribute__ ((visibility ("default"), used)) const char* __lsan_default_suppressions ()
{
	return "leak:libfontconfig.so\n";
}

namespace {

/** The controller and the editor that serve as root controller, for every input. */
struct Editor
{
	Editor ()
	{
		VSTGUI::setResourceFolder ({});
		controller->initialize (context);
		editor = Steinberg::owned (new VST3Editor (controller, "view", "editor.uidesc"));
	}

	Steinberg::IPtr<hostkit::HostContext> context = Steinberg::owned (new hostkit::HostContext);
	Steinberg::IPtr<MyCompanyName::VellController> controller =
	    Steinberg::owned (static_cast<MyCompanyName::VellController*> (static_cast<Steinberg::Vst::IEditController*> (
	        MyCompanyName::VellController::createInstance (nullptr))));
	Steinberg::IPtr<VST3Editor> editor;
};

bool isFinite (const CRect& rect)
{
	return std::isfinite (rect.left) && std::isfinite (rect.top) && std::isfinite (rect.right) &&
	       std::isfinite (rect.bottom);
}

void requireSoundControl (const CControl& control)
{
	const float normalized = control.getValueNormalized ();
	FUZZ_REQUIRE (std::isfinite (control.getValue ()));
	FUZZ_REQUIRE (normalized >= 0.f && normalized <= 1.f);
}

void requireSoundViews (const CView& view)
{
	FUZZ_REQUIRE (isFinite (view.getViewSize ()));
	if (auto* knob = dynamic_cast<const CAnimKnob*> (&view))
		FUZZ_REQUIRE (std::isfinite (knob->getHeightOfOneImage ()));
	if (auto* control = dynamic_cast<const CControl*> (&view))
		requireSoundControl (*control);
	if (auto* container = dynamic_cast<const CViewContainer*> (&view))
		for (const CView* child : container->getChildren ())
			requireSoundViews (*child);
}

void collectControls (CView& view, std::vector<CControl*>& controls)
{
	if (auto* control = dynamic_cast<CControl*> (&view))
		controls.push_back (control);
	if (auto* container = dynamic_cast<CViewContainer*> (&view))
		for (CView* child : container->getChildren ())
			collectControls (*child, controls);
}

/** A click in the middle of every control, then a press there dragged up
 * and down. */
void playWithControls (CFrame& frame)
{
	std::vector<CControl*> controls;
	collectControls (frame, controls);
	const CButtonState left (CButtonState::kLButton);
	for (CControl* control : controls)
	{
		CPoint middle (control->getViewSize ().left + control->getViewSize ().getWidth () / 2,
		               control->getViewSize ().top + control->getViewSize ().getHeight () / 2);
		control->localToFrame (middle);
		frame.platformMouseDown (middle, left);
		frame.platformMouseUp (middle, left);
		frame.platformMouseDown (middle, left);
		frame.platformMouseMoved (CPoint (middle).offset (0, -37), left);
		frame.platformMouseMoved (CPoint (middle).offset (0, 180), left);
		frame.platformMouseUp (CPoint (middle).offset (0, 180), left);
		requireSoundControl (*control);
	}
}

void drawIntoImage (CFrame& frame, double scale)
{
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 48, 32);
	cairo_t* cr = cairo_create (surface);
	cairo_scale (cr, scale, scale);
	CDrawContext context (cr, scale);
	frame.drawRect (&context, CRect (0, 0, 48, 32));
	if (cairo_status (cr) != CAIRO_STATUS_SUCCESS)
		std::fprintf (stderr, "cairo at scale %g: %s\n", scale, cairo_status_to_string (cairo_status (cr)));
	FUZZ_REQUIRE (cairo_status (cr) == CAIRO_STATUS_SUCCESS);
	cairo_destroy (cr);
	cairo_surface_destroy (surface);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	static Editor editor;

	UIDescription description;
	if (!description.parseText (std::string (reinterpret_cast<const char*> (data), size)))
	{
		FUZZ_REQUIRE (!description.getError ().empty ());
		return 0;
	}
	CPoint templateSize;
	if (description.getTemplateSize ("view", templateSize))
		FUZZ_REQUIRE (std::isfinite (templateSize.x) && std::isfinite (templateSize.y));

	CView* root = description.createView ("view", editor.editor);
	if (root)
	{
		requireSoundViews (*root);
		auto* frame = new CFrame (CRect (CPoint (0, 0), templateSize));
		root->setViewSize (CRect (CPoint (0, 0), root->getViewSize ().getSize ()), false);
		frame->addView (root);
		drawIntoImage (*frame, 1.0);
		playWithControls (*frame);
		drawIntoImage (*frame, 2.0);
		frame->forget ();
	}
	FUZZ_REQUIRE (editor.controller->messageControllers.empty ());
	return 0;
}
