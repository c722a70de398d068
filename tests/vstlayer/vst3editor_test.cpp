// GoogleTest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include "test_plug_frame.h"

#include "vstlayer/vstgui/cbuttons.h"
#include "vstlayer/vstgui/cframe.h"
#include "vstlayer/vstgui/cknob.h"
#include "vstlayer/vstgui/ctextedit.h"
#include "vstlayer/vstgui/vst3editor.h"
#include "vstlayer/vstgui/vstguiinit.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using namespace VSTGUI;

// Stands in for the host and keeps each begin, perform and end edit as a text line in call order,
// so a test can compare the whole sequence at once. The fixture owns it as a member, so addRef and
// release only return 1.
class RecordingHandler : public Vst::IComponentHandler
{
public:
	tresult PLUGIN_API beginEdit (Vst::ParamID id) override
	{
		log.push_back ("begin " + std::to_string (id));
		return kResultOk;
	}
	tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
	{
		char text[64];
		// %g prints 1.0 as "1" and 0.5 as "0.5", which is the form the expected log lines use.
		std::snprintf (text, sizeof (text), "perform %u %g", id, value);
		log.push_back (text);
		return kResultOk;
	}
	tresult PLUGIN_API endEdit (Vst::ParamID id) override
	{
		log.push_back ("end " + std::to_string (id));
		return kResultOk;
	}
	tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }
	// Refuses every interface and clears the out pointer.
	tresult PLUGIN_API queryInterface (const TUID, void** obj) override
	{
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return 1; }
	uint32 PLUGIN_API release () override { return 1; }
	std::vector<std::string> log;
};

// Its valueChanged does nothing, so controls inside its scope send no edits to the host.
class SubController : public IController
{
public:
	void valueChanged (CControl*) override {}
};

// The edit controller and the editor delegate in one object, so the editor reaches the parameters
// and the delegate callbacks through a single pointer. events records the delegate callbacks in
// order.
class TestController : public Vst::EditController, public VST3EditorDelegate
{
public:
	TestController ()
	{
		// Parameter ID 0 with one step, so it is either 0 or 1, and default 0. It matches the
		// description's tag "Bypass": "0".
		parameters.addParameter (STR16 ("Bypass"), nullptr, 1, 0, Vst::ParameterInfo::kCanAutomate, 0);
		// Parameter ID 1 with two steps gives the normalized values 0, 0.5 and 1. A click on its
		// knob is expected to perform 0.5.
		parameters.addParameter (STR16 ("Mode"), nullptr, 2, 0, Vst::ParameterInfo::kCanAutomate, 1);
	}
	// Logs the requested name before returning the object, which lets the first test check that
	// "Scope" is asked for before didOpen.
	IController* createSubController (UTF8StringPtr name, const IUIDescription*, VST3Editor*) override
	{
		events.push_back (std::string ("sub-controller ") + name);
		return new SubController;
	}
	void didOpen (VST3Editor*) override { events.push_back ("didOpen"); }
	void willClose (VST3Editor*) override { events.push_back ("willClose"); }
	std::vector<std::string> events;
};

// Tag "Other" is 5, which no parameter has, so clicking its button must produce no edit. The knob
// bitmap is the file SetUp writes. The background colour is the value that the enlargement test
// reads back from the screen.
const char* const kDescription = R"({"vstgui-ui-description": {
	"version": "1",
	"bitmaps": {"knob": {"path": "TEST_KNOB.PNG"}},
	"control-tags": {"Bypass": "0", "Mode": "1", "Other": "5"},
	"templates": {"view": {
		"attributes": {"class": "CViewContainer", "origin": "0, 0", "size": "360, 230", "background-color": "#203040FF"},
		"children": {
			"COnOffButton": {"attributes": {"origin": "10, 10", "size": "80, 20", "control-tag": "Bypass"}},
			"CAnimKnob": {"attributes": {"origin": "100, 10", "size": "64, 64", "control-tag": "Mode", "bitmap": "knob"}},
			"COnOffButton": {"attributes": {"origin": "10, 100", "size": "80, 20", "control-tag": "Other"}},
			"CTextEdit": {"attributes": {"origin": "200, 100", "size": "100, 20"}},
			"CViewContainer": {
				"attributes": {"origin": "10, 150", "size": "200, 40", "sub-controller": "Scope"},
				"children": {"COnOffButton": {"attributes": {"origin": "0, 0", "size": "80, 20", "control-tag": "Bypass"}}}}
		}}}}})";

// Under a virtual X server (scripts/test.sh runs the tests in one). The
// parent windows stand below the top 600 pixels, which the end-to-end tests
// click into.
class VST3EditorTest : public testing::Test
{
protected:
	// One connection for the whole suite, so that the X server does not
	// reset between tests.
	static void SetUpTestSuite () { display = XOpenDisplay (nullptr); }
	// Resetting the pointer makes a later SetUp see no display and skip.
	static void TearDownTestSuite ()
	{
		if (display)
			XCloseDisplay (display);
		display = nullptr;
	}

	// Each test gets an 800 × 600 parent window at y = 600, a fresh temporary resource folder
	// holding the description and the knob image, and a new controller wired to the recording
	// handler.
	void SetUp () override
	{
		// After GTEST_SKIP, TearDown still runs, which is why it checks the display too.
		if (!display)
			GTEST_SKIP () << "no X display";
		parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 600, 800, 600, 0, 0, 0);
		XMapWindow (display, parent);
		// Syncing ensures the server has created and mapped the parent before an editor embeds
		// into it.
		XSync (display, False);
		char folderTemplate[] = "/tmp/quorvel-editor-XXXXXX";
		// mkdtemp fills in the XXXXXX in place and returns null on failure, and the ASSERT then
		// ends SetUp.
		ASSERT_NE (mkdtemp (folderTemplate), nullptr);
		folder = folderTemplate;
		setResourceFolder (folder);
		writeDescription (kDescription);
		// A blank 64 × 192 image, three times the knob's 64-pixel height. It is only written so
		// that the bitmap named "knob" loads.
		cairo_surface_t* knob = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 64, 3 * 64);
		cairo_surface_write_to_png (knob, (folder + "/TEST_KNOB.PNG").c_str ());
		cairo_surface_destroy (knob);
		controller = new TestController;
		// The handler is set before any editor opens, so every click is logged.
		controller->setComponentHandler (&handler);
	}
	void TearDown () override
	{
		if (!display)
			return;
		if (controller)
		{
			// The handler is detached before the fixture's reference is released, so the
			// controller holds no pointer to the handler once it is released.
			controller->setComponentHandler (nullptr);
			controller->release ();
		}
		// The files are removed before the folder, because removing a directory succeeds only when
		// it is empty.
		std::remove ((folder + "/test.uidesc").c_str ());
		std::remove ((folder + "/TEST_KNOB.PNG").c_str ());
		std::remove (folder.c_str ());
		// Clearing the folder keeps the next test from resolving names against a deleted
		// directory.
		setResourceFolder ({});
		XDestroyWindow (display, parent);
		XSync (display, False);
	}

	void writeDescription (const std::string& text)
	{
		// The temporary stream is flushed and closed at the end of this statement, so the file is
		// complete before openEditor reads it.
		std::ofstream (folder + "/test.uidesc") << text;
	}
	// The plug frame must be set before attached: without it, attaching fails with "the host gave
	// no run loop". pump then runs the frame's pending work, and owned() adopts the editor's
	// initial reference.
	IPtr<VST3Editor> openEditor ()
	{
		auto editor = owned (new VST3Editor (controller, "view", "test.uidesc"));
		editor->setFrame (&plugFrame);
		EXPECT_EQ (editor->attached (reinterpret_cast<void*> (parent), "X11EmbedWindowID"), kResultOk);
		plugFrame.pump ();
		return editor;
	}
	std::vector<Window> childWindows ()
	{
		// Syncing first ensures the tree reflects every request sent so far. XQueryTree hands back
		// a list that must be freed with XFree, and a count of 0 yields an empty vector.
		XSync (display, False);
		Window root = 0, parentOfParent = 0, *children = nullptr;
		unsigned int count = 0;
		XQueryTree (display, parent, &root, &parentOfParent, &children, &count);
		std::vector<Window> result (children, children + count);
		if (children)
			XFree (children);
		return result;
	}
	CPoint windowSize (Window window)
	{
		XWindowAttributes attributes;
		XGetWindowAttributes (display, window, &attributes);
		return CPoint (attributes.width, attributes.height);
	}
	CControl* controlAt (VST3Editor* editor, CPoint where)
	{
		// View 0 is the template's root container. A hit on a nested container is looked up once
		// more in that container's own coordinates. For example, (20, 160) in Scope at (10, 150)
		// becomes (10, 10), which falls on its button at (0, 0).
		auto* root = dynamic_cast<CViewContainer*> (editor->getFrame ()->getView (0));
		CView* view = root->getViewAt (where);
		if (auto* inner = dynamic_cast<CViewContainer*> (view))
			view = inner->getViewAt (CPoint (where.x - inner->getViewSize ().left, where.y - inner->getViewSize ().top));
		return dynamic_cast<CControl*> (view);
	}
	void click (VST3Editor* editor, CPoint where)
	{
		// A press followed by a release at frame coordinates, with the left button.
		editor->getFrame ()->platformMouseDown (where, CButtonState::kLButton);
		editor->getFrame ()->platformMouseUp (where, CButtonState::kLButton);
	}

	static Display* display;
	Window parent {0};
	std::string folder;
	TestController* controller {nullptr};
	RecordingHandler handler;
	// Records the editor's resize requests and counts its event handlers and timers, so the tests
	// can check that removal leaves none behind.
	testing_gui::TestPlugFrame plugFrame;
};

Display* VST3EditorTest::display = nullptr;

TEST_F (VST3EditorTest, OpensAtTheTemplateSizeTimesTheScaleAndClosesWithoutTrace)
{
	// Counts are compared against this baseline rather than absolute numbers, so other holders of
	// the controller do not matter.
	const uint32 references = controller->getRefCount ();
	auto editor = openEditor ();
	EXPECT_EQ (controller->getRefCount (), references + 1) << "the editor holds the controller";
	ViewRect size;
	ASSERT_EQ (editor->getSize (&size), kResultOk);
	EXPECT_EQ (size.getWidth (), 360);
	EXPECT_EQ (size.getHeight (), 230);
	auto children = childWindows ();
	ASSERT_EQ (children.size (), 1u);
	EXPECT_EQ (windowSize (children[0]), CPoint (360, 230));
	// The sub-controller for the nested container is created while the view is built, before
	// didOpen.
	EXPECT_EQ (controller->events, (std::vector<std::string> {"sub-controller Scope", "didOpen"}));

	{
		// The braces drop this interface pointer's reference before removal and before the final
		// reference-count check.
		FUnknownPtr<IPlugViewContentScaleSupport> scaling (editor->unknownCast ());
		ASSERT_TRUE (scaling);
		// Scale 2 doubles 360 × 230 to 720 × 460 and is expected to send exactly one resize
		// request to the frame.
		EXPECT_EQ (scaling->setContentScaleFactor (2.f), kResultTrue);
	}
	ASSERT_EQ (editor->getSize (&size), kResultOk);
	EXPECT_EQ (size.getWidth (), 720);
	EXPECT_EQ (size.getHeight (), 460);
	ASSERT_EQ (plugFrame.resizeRequests.size (), 1u);
	EXPECT_EQ (plugFrame.resizeRequests[0].getWidth (), 720);
	EXPECT_EQ (windowSize (children[0]), CPoint (720, 460));

	EXPECT_EQ (editor->removed (), kResultOk);
	EXPECT_TRUE (childWindows ().empty ());
	EXPECT_EQ (plugFrame.eventHandlerCount (), 0u);
	EXPECT_EQ (plugFrame.timerCount (), 0u);
	EXPECT_EQ (controller->events.back (), "willClose");
	// Dropping the last editor reference gives back the editor's hold on the controller, so the
	// count returns to the baseline.
	editor = nullptr;
	EXPECT_EQ (controller->getRefCount (), references);
}

TEST_F (VST3EditorTest, BindsTheEditorsOwnControlsToTheirParameters)
{
	auto editor = openEditor ();
	click (editor, CPoint (20, 20));    // Bypass
	click (editor, CPoint (120, 20));   // Mode
	// Tag 5 belongs to no parameter, so this click must add nothing to the log.
	click (editor, CPoint (20, 110));   // tag 5: no such parameter
	// Inside Scope the button reports to the sub-controller, whose empty valueChanged adds
	// nothing, so the log holds only the six edits of the first two clicks.
	click (editor, CPoint (20, 160));   // tag 0 inside the sub-controller's scope
	EXPECT_EQ (handler.log, (std::vector<std::string> {"begin 0", "perform 0 1", "end 0", "begin 1",
	                                                   "perform 1 0.5", "end 1"}));
	EXPECT_EQ (controller->getParamNormalized (0), 1.0);

	// The host changes a parameter: its control follows on the next idle.
	CControl* bypass = controlAt (editor, CPoint (20, 20));
	ASSERT_NE (bypass, nullptr);
	controller->setParamNormalized (0, 0.0);
	// The control only takes the new value when the frame's idle work runs, so pumping is required
	// before the check.
	plugFrame.pump ();
	EXPECT_EQ (bypass->getValueNormalized (), 0.f);
	editor->removed ();
}

TEST_F (VST3EditorTest, KeysTheHostPassesOnGoToTheFocusView)
{
	auto editor = openEditor ();
	// With no focus view the key is not taken, and the host may handle it.
	EXPECT_EQ (editor->onKeyDown ('x', 0, 0), kResultFalse) << "no focus view";
	// Clicking the text edit at (200, 100), sized 100 × 20, gives it the focus.
	click (editor, CPoint (210, 110));
	auto* field = dynamic_cast<CTextEdit*> (editor->getFrame ()->getFocusView ());
	ASSERT_NE (field, nullptr);
	EXPECT_EQ (editor->onKeyDown ('a', 0, 0), kResultTrue);
	EXPECT_EQ (editor->onKeyDown (u'\u00E9', 0, 0), kResultTrue);
	EXPECT_EQ (editor->onKeyDown ('b', 0, 0), kResultTrue);
	EXPECT_EQ (editor->onKeyDown (0, VKEY_BACK, 0), kResultTrue);
	// The backspace removed 'b', leaving 'a' followed by the two-byte UTF-8 form of U+00E9.
	EXPECT_EQ (field->getText (), "a\xC3\xA9");
	EXPECT_EQ (editor->onKeyDown (0, VKEY_RETURN, 0), kResultTrue);
	// Return ends the editing and clears the focus.
	EXPECT_EQ (editor->getFrame ()->getFocusView (), nullptr);
	editor->removed ();
}

TEST_F (VST3EditorTest, TakesTheParameterValuesWhenItOpens)
{
	// Set before the editor exists, so the check shows the editor reads current values when it
	// opens.
	controller->setParamNormalized (1, 1.0);
	auto editor = openEditor ();
	CControl* mode = controlAt (editor, CPoint (120, 20));
	ASSERT_NE (mode, nullptr);
	EXPECT_EQ (mode->getValueNormalized (), 1.f);
	editor->removed ();
}

// A problem of the description or of the host's window is a "[VSTGUI]" line
// on standard error in a debug build, and nothing at all in a release build.
void expectDebugMessage (const std::string& said, const std::string& problem)
{
#ifdef NDEBUG
	EXPECT_EQ (said, "") << "a release build writes no diagnostics";
	(void)problem;
#else
	// This is a substring search, so a problem given as a prefix, such as "the editor opens empty:
	// " for malformed JSON, matches whatever detail follows.
	EXPECT_NE (said.find ("[VSTGUI] " + problem), std::string::npos) << said;
#endif
}

// Unparseable JSON, valid JSON without a "view" template and a missing file must each still give a
// frame, with no views, that removes cleanly.
TEST_F (VST3EditorTest, ADescriptionItCannotUseGivesAnEmptyEditor)
{
	struct Case
	{
		const char* description; // null: no file
		const char* problem;
	};
	const Case cases[] = {
	    {"{ this is not JSON", "the editor opens empty: "},
	    {R"({"vstgui-ui-description": {"version": "1", "templates": {"other": {"attributes": {"size": "10, 10"}}}}})",
	     "the editor opens empty: no template \"view\""},
	    {nullptr, "the editor opens empty: cannot read"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.problem);
		if (c.description)
			writeDescription (c.description);
		else
			std::remove ((folder + "/test.uidesc").c_str ());
		// Capture starts before openEditor because the diagnostic is written while the editor
		// attaches.
		testing::internal::CaptureStderr ();
		auto editor = openEditor ();
		expectDebugMessage (testing::internal::GetCapturedStderr (), c.problem);
		ASSERT_NE (editor->getFrame (), nullptr);
		EXPECT_EQ (editor->getFrame ()->getNbViews (), 0u);
		EXPECT_EQ (editor->removed (), kResultOk);
	}
}

// A child view that cannot be built, through a missing bitmap file or an unknown class, is dropped
// while the root container still stands.
TEST_F (VST3EditorTest, AViewItCannotMakeIsLeftOut)
{
	struct Case
	{
		const char* child;
		const char* problem;
	};
	const Case cases[] = {
	    {R"("CAnimKnob": {"attributes": {"size": "64, 64", "bitmap": "missing"}})",
	     "cannot load bitmap \"NO_SUCH.PNG\""},
	    {R"("CNoSuchView": {"attributes": {"size": "64, 64"}})", "no view class \"CNoSuchView\""},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.problem);
		// The child is spliced between the "children" brace and the five closing braces of the
		// children, the template, the templates, the description and the outer object.
		writeDescription (std::string (R"({"vstgui-ui-description": {"version": "1",
			"bitmaps": {"missing": {"path": "NO_SUCH.PNG"}},
			"templates": {"view": {"attributes": {"class": "CViewContainer", "size": "100, 100"},
				"children": {)") + c.child + "}}}}}");
		testing::internal::CaptureStderr ();
		auto editor = openEditor ();
		expectDebugMessage (testing::internal::GetCapturedStderr (), c.problem);
		ASSERT_NE (editor->getFrame (), nullptr);
		EXPECT_EQ (editor->getFrame ()->getNbViews (), 1u) << "the template's root view stands";
		EXPECT_EQ (editor->removed (), kResultOk);
	}
}

TEST_F (VST3EditorTest, ATemplateSizeThatIsNotFiniteOrOutOfRangeCountsAsAbsent)
{
	// Cases: infinite, NaN, numbers that overflow a double, 32768, and a negative height. In every
	// case the other coordinate is a normal value.
	for (const char* size : {"inf, 230", "360, nan", "1e2018, 1e2018", "32768, 230", "360, -230"})
	{
		SCOPED_TRACE (size);
		writeDescription (std::string (R"({"vstgui-ui-description": {"version": "1", "templates": {"view": {
			"attributes": {"class": "CViewContainer", "size": ")") + size + R"("}}}}})");
		auto editor = openEditor ();
		ViewRect rect;
		ASSERT_EQ (editor->getSize (&rect), kResultOk);
		EXPECT_EQ (rect.getWidth (), 0);
		EXPECT_EQ (rect.getHeight (), 0);
		auto children = childWindows ();
		ASSERT_EQ (children.size (), 1u);
		// The editor reports 0 × 0, but its window is 1 × 1.
		EXPECT_EQ (windowSize (children[0]), CPoint (1, 1)) << "an X window has at least one pixel";
		EXPECT_EQ (editor->removed (), kResultOk);
	}
}

TEST_F (VST3EditorTest, AWindowTheHostEnlargesShowsTheBackgroundColourBeyondTheEditor)
{
	// A parent apart from the other tests' windows, so that none covers the
	// pixels read back.
	XDestroyWindow (display, parent);
	// Placed at x = 840, to the right of the other parents, which span x from 0 to 800.
	parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 840, 600, 420, 400, 0, 0, 0);
	XMapWindow (display, parent);
	XSync (display, False);
	auto editor = openEditor ();
	auto children = childWindows ();
	ASSERT_EQ (children.size (), 1u);
	// As Ardour does: its plug-in window is 392 pixels wide.
	XResizeWindow (display, children[0], 392, 300);
	XSync (display, False);
	plugFrame.pump ();

	// Reads back the window's pixels, which needs it uncovered, hence the separate parent.
	XImage* image = XGetImage (display, children[0], 0, 0, 392, 300, AllPlanes, ZPixmap);
	ASSERT_NE (image, nullptr);
	const unsigned long background = 0x203040; // the template's "background-color"
	// Points just past the 360 × 230 editor area: the first column to the right, the first row
	// below, and the far corners of the 392 × 300 window.
	const CPoint outside[] = {{360, 0}, {391, 120}, {0, 230}, {200, 299}, {391, 299}};
	for (const CPoint& where : outside)
	{
		const unsigned long pixel = XGetPixel (image, static_cast<int> (where.x), static_cast<int> (where.y));
		// The 0xFFFFFF mask keeps only the colour bits of the pixel.
		EXPECT_EQ (pixel & 0xFFFFFF, background) << where.x << ", " << where.y;
	}
	XDestroyImage (image);
	EXPECT_EQ (editor->removed (), kResultOk);
}

TEST_F (VST3EditorTest, AHostThatDestroysItsWindowFirstCanStillRemoveTheView)
{
	auto editor = openEditor ();
	XDestroyWindow (display, parent);
	XSync (display, False);
	// Pumping lets the editor see the destruction before the invalidation and redraw on a window
	// that is gone.
	plugFrame.pump ();
	editor->getFrame ()->invalid ();
	plugFrame.pump ();
	EXPECT_EQ (editor->removed (), kResultOk);
	// A new parent gives TearDown a window to destroy.
	parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 600, 10, 10, 0, 0, 0);
}

TEST_F (VST3EditorTest, RefusesOtherPlatformsAndAMissingWindowOrRunLoop)
{
	auto editor = owned (new VST3Editor (controller, "view", "test.uidesc"));
	EXPECT_EQ (editor->isPlatformTypeSupported ("X11EmbedWindowID"), kResultTrue);
	EXPECT_EQ (editor->isPlatformTypeSupported ("HWND"), kResultFalse);
	// The platform type is checked first, so a valid window is still refused under "HWND".
	EXPECT_EQ (editor->attached (reinterpret_cast<void*> (parent), "HWND"), kResultFalse);
	EXPECT_EQ (editor->attached (nullptr, "X11EmbedWindowID"), kResultFalse);
	testing::internal::CaptureStderr ();
	EXPECT_EQ (editor->attached (reinterpret_cast<void*> (parent), "X11EmbedWindowID"), kResultFalse)
	    << "no plug frame, so no run loop";
	expectDebugMessage (testing::internal::GetCapturedStderr (), "the host gave no run loop");
	editor->setFrame (&plugFrame);
	testing::internal::CaptureStderr ();
	// A window ID that names no window on the server, which attached must detect and report.
	EXPECT_EQ (editor->attached (reinterpret_cast<void*> (0x7FFFFFF), "X11EmbedWindowID"), kResultFalse);
	expectDebugMessage (testing::internal::GetCapturedStderr (), "the host's window 0x7ffffff does not exist");
	// False because no attachment ever succeeded, and no child window may be left behind.
	EXPECT_EQ (editor->removed (), kResultFalse);
	EXPECT_TRUE (childWindows ().empty ());
}

} // namespace
