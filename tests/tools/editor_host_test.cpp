// The editor end to end: quorvel-host --editor opens the built bundle's
// editor in a virtual X server; clicks and keys come from XTest.
#include <gtest/gtest.h>

#include "host_process.h"

#include "vstlayer/vstgui/uidescription.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <sys/stat.h>

#include <cstdlib>
#include <thread>

namespace {

using namespace VSTGUI;
using namespace std::chrono_literals;
using tools_test::HostProcess;

// Build folder from QUORVEL_BUILD_DIR, or the current directory when it is unset.
std::string buildDir ()
{
	const char* dir = std::getenv ("QUORVEL_BUILD_DIR");
	return dir ? dir : ".";
}

std::string bundlePath () { return buildDir () + "/Quorvel 2.vst3"; }
std::string resourcePath (const std::string& name) { return bundlePath () + "/Contents/Resources/" + name; }

std::string artifactPath (const std::string& name)
{
	const std::string dir = buildDir () + "/artifacts";
	// A failure because the folder already exists is ignored, and the path is returned either way.
	mkdir (dir.c_str (), 0755);
	return dir + "/" + name;
}

// Where the description puts things, in points.
struct EditorLayout
{
	// Rectangles of the views with control tags 0, 1 and 1000 and of the CTextEdit; each stays a
	// default CRect when the description has no such view.
	CRect bypass, mode, textEdit, send;
	std::vector<CRect> views; // every view but the root
};

// Walks the template depth first. Each origin is relative to the parent, so it is turned into
// editor coordinates by adding the parent's top-left. The root is placed at 0,0 whatever its
// origin. Example: a child at origin 10,20 inside a view at 100,50 gets top-left 110,70.
void collect (const UIDescription& description, const UINode& node, CPoint offset, bool isRoot, EditorLayout& layout)
{
	CPoint origin, size;
	node.attributes.getPointAttribute ("origin", origin, kOriginRange);
	node.attributes.getPointAttribute ("size", size, kSizeRange);
	const CRect rect = isRoot ? CRect (CPoint (0, 0), size) : CRect (CPoint (offset.x + origin.x, offset.y + origin.y), size);
	if (!isRoot)
		layout.views.push_back (rect);
	// Tags are names that the description maps to numbers, and the number picks the field; a later
	// view with the same tag overwrites an earlier one.
	if (const std::string* tag = node.attributes.getAttributeValue ("control-tag"))
	{
		switch (description.getTagForName (tag->c_str ()))
		{
			case 0: layout.bypass = rect; break;
			case 1: layout.mode = rect; break;
			case 1000: layout.send = rect; break;
			default: break;
		}
	}
	if (node.getClassName () == "CTextEdit")
		layout.textEdit = rect;
	for (const UINode& child : node.children)
		collect (description, child, rect.getTopLeft (), false, layout);
}

EditorLayout readLayout ()
{
	UIDescription description (resourcePath ("editor.uidesc"));
	EditorLayout layout;
	// On a parse failure or a missing template named view the layout stays empty, which SetUp
	// turns into a failed assertion.
	if (!description.parse () || !description.findTemplate ("view"))
		return layout;
	collect (description, *description.findTemplate ("view"), CPoint (), true, layout);
	return layout;
}

CPoint centre (const CRect& r) { return CPoint ((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// Owns a cairo image surface loaded from a PNG file; a missing or unreadable file leaves the
// surface in an error state, which valid reports.
struct Png
{
	explicit Png (const std::string& path) : surface (cairo_image_surface_create_from_png (path.c_str ())) {}
	~Png () { cairo_surface_destroy (surface); }
	bool valid () const { return cairo_surface_status (surface) == CAIRO_STATUS_SUCCESS; }
	int width () const { return cairo_image_surface_get_width (surface); }
	int height () const { return cairo_image_surface_get_height (surface); }
	// Steps down y rows by the surface stride and reads the 32-bit word at x; callers must keep
	// both inside the image, since nothing here checks them.
	uint32_t pixel (int x, int y) const
	{
		const auto* row = cairo_image_surface_get_data (surface) + y * cairo_image_surface_get_stride (surface);
		return reinterpret_cast<const uint32_t*> (row)[x];
	}
	cairo_surface_t* surface;
};

// Compares the low three bytes, the colour channels, each within tolerance, and ignores the top
// byte. Example: 0x00102030 and 0x00122230 differ by 2, 2 and 0, so they match at the default
// tolerance of 3.
bool sameColour (uint32_t a, uint32_t b, int tolerance = 3)
{
	for (int shift = 0; shift < 24; shift += 8)
		if (std::abs (static_cast<int> ((a >> shift) & 0xFF) - static_cast<int> ((b >> shift) & 0xFF)) > tolerance)
			return false;
	return true;
}

// Pixels of `shot` inside `area` (points) that differ from `bitmap` (its
// frame at `frameTop`, pixels) where the bitmap is opaque.
int differingPixels (const Png& shot, const Png& bitmap, const CRect& area, double scale, int frameTop = 0)
{
	int differing = 0;
	// The area is in points; multiplying by the scale and truncating gives pixel positions in the
	// shot. The bitmap is read from column 0 and row frameTop, so it has to be as wide as the area
	// and hold stacked frames of its height.
	const int left = static_cast<int> (area.left * scale), top = static_cast<int> (area.top * scale);
	for (int y = 0; y < static_cast<int> (area.getHeight () * scale); ++y)
	{
		for (int x = 0; x < static_cast<int> (area.getWidth () * scale); ++x)
		{
			const uint32_t expected = bitmap.pixel (x, frameTop + y);
			// Bitmap pixels that are not fully opaque are skipped, because what shows there
			// depends on what lies behind.
			if ((expected >> 24) != 0xFF)
				continue;
			if (!sameColour (shot.pixel (left + x, top + y), expected))
				++differing;
		}
	}
	return differing;
}

// Pixels of `shot` that differ from `background` on a grid of points where
// no view stands; `compared` counts the points looked at.
int differingFreePixels (const Png& shot, const Png& background, const EditorLayout& layout, double scale,
                         int& compared)
{
	int differing = 0;
	compared = 0;
	// The grid runs every 3 points over the background's size in points. At scale 1 with 360x230
	// that is 120 columns by 77 rows. A 720x460 background at scale 2 gives the same grid.
	for (int y = 0; y < static_cast<int> (background.height () / scale); y += 3)
	{
		for (int x = 0; x < static_cast<int> (background.width () / scale); x += 3)
		{
			const CPoint p (x, y);
			bool free = true;
			for (const CRect& view : layout.views)
				free = free && !CRect (view.left - 1, view.top - 1, view.right + 1, view.bottom + 1).pointInside (p);
			if (!free)
				continue;
			++compared;
			const int px = static_cast<int> (x * scale), py = static_cast<int> (y * scale);
			// Back to pixels: at scale 2, point 3,6 reads pixel 6,12 in both images.
			differing += !sameColour (shot.pixel (px, py), background.pixel (px, py));
		}
	}
	return differing;
}

// Synthesized input for one window, in its own coordinates (points times
// the scale factor are pixels).
class XInput
{
public:
	// Opens the display named by DISPLAY. valid is false when that fails, and the other methods
	// assume it succeeded.
	XInput () : display (XOpenDisplay (nullptr)) {}
	~XInput ()
	{
		if (display)
			XCloseDisplay (display);
	}
	bool valid () const { return display != nullptr; }
	void setWindow (Window w) { window = w; }
	void moveTo (CPoint where)
	{
		int x = 0, y = 0;
		Window child = 0;
		// XTestFakeMotionEvent moves the pointer in screen coordinates, so the point is first
		// translated from the window to the root; screen -1 means the current screen. XSync makes
		// the server handle the event before returning.
		XTranslateCoordinates (display, window, DefaultRootWindow (display), static_cast<int> (where.x),
		                       static_cast<int> (where.y), &x, &y, &child);
		XTestFakeMotionEvent (display, -1, x, y, 0);
		XSync (display, False);
	}
	void button (bool down)
	{
		// Button 1 with no delay.
		XTestFakeButtonEvent (display, 1, down ? True : False, 0);
		XSync (display, False);
	}
	void click (CPoint where)
	{
		moveTo (where);
		button (true);
		button (false);
	}
	// Moves in eight equal steps with the button held, so the control sees a run of motion events.
	// From 100,100 to 100,180 the pointer passes 100,110, then 100,120 and so on.
	void drag (CPoint from, CPoint to)
	{
		moveTo (from);
		button (true);
		for (int step = 1; step <= 8; ++step)
			moveTo (CPoint (from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8));
		button (false);
	}
	// Waits until the keyboard focus is in the window (the plug-in moves it
	// there when clicked); false after 5 s.
	bool waitForFocusInWindow ()
	{
		// 500 tries 10 ms apart make the 5 s limit.
		for (int attempt = 0; attempt < 500; ++attempt)
		{
			Window focus = 0;
			int revertTo = 0;
			XGetInputFocus (display, &focus, &revertTo);
			Window root = 0, parent = 0, *children = nullptr;
			unsigned int count = 0;
			// Focus values up to PointerRoot are not real windows. XQueryTree supplies the parent,
			// so focus on a direct child of the editor window also counts.
			if (focus > PointerRoot && XQueryTree (display, focus, &root, &parent, &children, &count))
			{
				if (children)
					XFree (children);
				if (focus == window || parent == window)
					return true;
			}
			std::this_thread::sleep_for (10ms);
		}
		return false;
	}
	void type (const std::string& text)
	{
		for (char c : text)
		{
			// Each character becomes a keysym by its one-character name, which letters and digits
			// have. Each key is pressed and released with no modifier.
			const char name[2] = {c, 0};
			const KeyCode code = XKeysymToKeycode (display, XStringToKeysym (name));
			XTestFakeKeyEvent (display, code, True, 0);
			XTestFakeKeyEvent (display, code, False, 0);
		}
		XSync (display, False);
	}

private:
	Display* display;
	// Zero until setWindow; moveTo translates from this window.
	Window window {0};
};

class EditorThroughTheHost : public testing::Test
{
protected:
	// A missing bundle fails the test before the display check can skip it. A layout that cannot
	// be read fails it too.
	void SetUp () override
	{
		struct stat info;
		ASSERT_EQ (stat (bundlePath ().c_str (), &info), 0) << "no bundle at " << bundlePath ();
		if (!std::getenv ("DISPLAY"))
			GTEST_SKIP () << "no X display (scripts/test.sh runs the tests in a virtual one)";
		ASSERT_TRUE (input.valid ()) << "cannot open the X display";
		layout = readLayout ();
		ASSERT_FALSE (layout.views.empty ()) << "cannot read the bundle's editor.uidesc";
	}

	// Starts the host with the editor and command input plus any extra arguments, and waits for
	// the editor-open line. Input is aimed at the window id that line names, and openLine keeps
	// the line for size checks. Without such a line the window stays unset.
	std::unique_ptr<HostProcess> startHost (std::vector<std::string> extra = {})
	{
		std::vector<std::string> arguments {"--editor", bundlePath (), "--commands"};
		arguments.insert (arguments.end (), extra.begin (), extra.end ());
		auto host = std::make_unique<HostProcess> (buildDir () + "/tools/host/quorvel-host", arguments,
		                                           std::vector<std::string> {"LSAN_OPTIONS=" QUORVEL_HOST_LSAN_OPTIONS});
		const std::string open = host->waitFor ("editor-open");
		const auto at = open.find ("window=");
		// Parses the decimal number after window=; 7 is the length of that key.
		if (at != std::string::npos)
			input.setWindow (std::strtoul (open.c_str () + at + 7, nullptr, 10));
		openLine = open;
		return host;
	}
	std::string screenshot (HostProcess& host, const std::string& name)
	{
		const std::string path = artifactPath (name);
		// Returning only after the host's screenshot reply means callers open the file after the
		// host has answered the command.
		host.send ("screenshot " + path);
		EXPECT_EQ (host.waitFor ("screenshot"), "screenshot " + path);
		return path;
	}
	// Screenshots until the bypass button shows `frame`; false after 2 s.
	bool bypassShows (HostProcess& host, int frame, const std::string& name)
	{
		const Png bitmap (resourcePath ("BYPASS.PNG"));
		// Retries 20 times, 100 ms apart, because the redraw after a parameter change can come
		// after the host's reply.
		for (int attempt = 0; attempt < 20; ++attempt)
		{
			std::this_thread::sleep_for (100ms);
			const Png shot (screenshot (host, name));
			// Frame n begins n button heights down the stacked bitmap; for a button 20 points
			// high, frame 1 starts at row 20.
			if (differingPixels (shot, bitmap, layout.bypass, 1.0, frame * static_cast<int> (layout.bypass.getHeight ())) == 0)
				return true;
		}
		return false;
	}
	std::vector<std::string> expectLines (HostProcess& host, const std::vector<std::string>& lines)
	{
		std::vector<std::string> seen;
		for (const auto& line : lines)
			seen.push_back (host.waitFor (line.substr (0, line.find (' ')), 5s));
		return seen;
	}

	XInput input;
	EditorLayout layout;
	std::string openLine;
};

TEST_F (EditorThroughTheHost, OpensOnTheBackgroundAndTurnsClicksIntoParameterEdits)
{
	auto host = startHost ();
	// 360x230 points at scale 1 makes the screenshot comparable pixel for pixel with
	// BACKGROUND.PNG.
	ASSERT_NE (openLine.find ("size=360x230"), std::string::npos) << openLine;

	{
		const Png shot (screenshot (*host, "editor.png"));
		const Png background (resourcePath ("BACKGROUND.PNG"));
		ASSERT_TRUE (shot.valid () && background.valid ());
		ASSERT_EQ (shot.width (), 360);
		ASSERT_EQ (shot.height (), 230);
		int compared = 0;
		const int differing = differingFreePixels (shot, background, layout, 1.0, compared);
		// More than 3000 compared points shows the free area was really sampled, not hidden behind
		// views.
		EXPECT_GT (compared, 3000);
		EXPECT_EQ (differing, 0);
	}

	// One click on bypass moves it from 0 to 1 as a begin, perform and end edit.
	input.click (centre (layout.bypass));
	EXPECT_EQ (expectLines (*host, {"beginEdit 0", "performEdit 0 1", "endEdit 0"}),
	           (std::vector<std::string> {"beginEdit 0", "performEdit 0 1", "endEdit 0"}));

	// A click on the mode control is expected to set 0.5, and a drag 80 points down from its
	// centre to take it to 0.
	input.click (centre (layout.mode));
	EXPECT_EQ (expectLines (*host, {"beginEdit 1", "performEdit 1 0.5", "endEdit 1"}),
	           (std::vector<std::string> {"beginEdit 1", "performEdit 1 0.5", "endEdit 1"}));
	const CPoint knob = centre (layout.mode);
	input.drag (knob, CPoint (knob.x, knob.y + 80));
	EXPECT_EQ (expectLines (*host, {"beginEdit 1", "performEdit 1 0", "endEdit 1"}),
	           (std::vector<std::string> {"beginEdit 1", "performEdit 1 0", "endEdit 1"}));

	// Host automation of "Bypass" redraws the button.
	host->send ("set 0 0");
	EXPECT_EQ (host->waitFor ("set"), "set 0 0");
	// Frame 0 of BYPASS.PNG is the off look and frame 1 the on look.
	EXPECT_TRUE (bypassShows (*host, 0, "editor-bypass-off.png"));
	host->send ("set 0 1");
	EXPECT_EQ (host->waitFor ("set"), "set 0 1");
	EXPECT_TRUE (bypassShows (*host, 1, "editor-bypass-on.png"));

	host->send ("quit");
	// finish closes the host's input and waits; quit should end it with status 0.
	EXPECT_EQ (host->finish (), 0);
}

TEST_F (EditorThroughTheHost, TypedTextBecomesTheMessageThatTheSendButtonDelivers)
{
	// The expected binary payload is the bytes 0 to 99 as two hex digits each, 00 up to 63, 200
	// characters in all.
	const std::string data = [] {
		std::string hex;
		for (int i = 0; i < 100; ++i)
		{
			char byte[3];
			std::snprintf (byte, sizeof (byte), "%02x", i);
			hex += byte;
		}
		return hex;
	}();
	auto host = startHost ();
	input.click (centre (layout.textEdit));
	// Typing has to wait until the click has moved keyboard focus into the editor window, or the
	// keys would go to another window.
	ASSERT_TRUE (input.waitForFocusInWindow ());
	input.type ("hello42");
	input.click (CPoint (layout.send.left - 8, layout.send.top - 20)); // on the background
	screenshot (*host, "editor-typed.png");

	// Each press delivers the typed text as a text message, followed by the binary one.
	input.click (centre (layout.send));
	EXPECT_EQ (host->waitFor ("to-processor"), "to-processor TextMessage Text=hello42");
	EXPECT_EQ (host->waitFor ("to-processor"), "to-processor BinaryMessage MyData=" + data);
	// Back at 0: the next click sends again.
	input.click (centre (layout.send));
	EXPECT_EQ (host->waitFor ("to-processor"), "to-processor TextMessage Text=hello42");
	EXPECT_EQ (host->waitFor ("to-processor"), "to-processor BinaryMessage MyData=" + data);

	// Closing leaves no window and no handler behind; a new editor's field
	// shows the message text.
	host->send ("close");
	EXPECT_EQ (host->waitFor ("closed"), "closed children=0 handlers=0");
	host->send ("controller-state 0"); // walks the (empty) list of message sub-controllers
	EXPECT_EQ (host->waitFor ("controller-state"), "controller-state 0");
	host->send ("open");
	const std::string reopened = host->waitFor ("editor-open");
	ASSERT_FALSE (reopened.empty ());
	// The reopened editor reports a window in its own editor-open line, and input is aimed at that
	// id before clicking.
	input.setWindow (std::strtoul (reopened.c_str () + reopened.find ("window=") + 7, nullptr, 10));
	input.click (centre (layout.send));
	EXPECT_EQ (host->waitFor ("to-processor"), "to-processor TextMessage Text=hello42");
	host->send ("close");
	EXPECT_EQ (host->waitFor ("closed"), "closed children=0 handlers=0");
	host->send ("quit");
	EXPECT_EQ (host->finish (), 0);
}

TEST_F (EditorThroughTheHost, ScaleTwoDrawsTheHighResolutionBitmapsAtTwiceTheSize)
{
	auto host = startHost ({"--scale", "2"});
	// 720x460 is twice 360x230.
	ASSERT_NE (openLine.find ("size=720x460"), std::string::npos) << openLine;
	const Png shot (screenshot (*host, "editor-2x.png"));
	const Png background (resourcePath ("BACKGROUND_2X.PNG"));
	ASSERT_EQ (shot.width (), 720);
	ASSERT_EQ (shot.height (), 460);
	int compared = 0;
	// Same point grid as at scale 1, each point read at twice its coordinates.
	EXPECT_EQ (differingFreePixels (shot, background, layout, 2.0, compared), 0);
	EXPECT_GT (compared, 3000);
	// frameTop defaults to 0, so the button is checked against the first frame of the
	// high-resolution bitmap.
	EXPECT_EQ (differingPixels (shot, Png (resourcePath ("BYPASS_2X.PNG")), layout.bypass, 2.0), 0);

	host->send ("scale 1");
	EXPECT_EQ (host->waitFor ("scale"), "scale 1 result=0 size=360x230");
	const Png smaller (screenshot (*host, "editor-rescaled.png"));
	EXPECT_EQ (smaller.width (), 360);
	EXPECT_EQ (differingFreePixels (smaller, Png (resourcePath ("BACKGROUND.PNG")), layout, 1.0, compared), 0);
	host->send ("quit");
	EXPECT_EQ (host->finish (), 0);
}

} // namespace
