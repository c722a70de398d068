#include "vstlayer/vstgui/x11window.h"

#include "vstlayer/vstgui/cdrawcontext.h"
#include "vstlayer/vstgui/diagnostics.h"
#include "vstlayer/vstgui/runloophandlers.h"
#include "vstlayer/vstgui/x11keys.h"

#include "base/source/fobject.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>

namespace VSTGUI {

static const Steinberg::Linux::TimerInterval kIdleIntervalMs = 20;
// The largest image cairo makes, in pixels per side.
static const double kMaxPixels = 32767;

// A coordinate in points at `scale` in whole pixels, rounded down or up,
// bounded to what a window can hold whatever the view sizes and the host's
// scale factor are.
static int boundedPixels (double pixels)
{
	return static_cast<int> (pixels > kMaxPixels ? kMaxPixels : (pixels > -kMaxPixels ? pixels : -kMaxPixels));
}

static int pixelFloor (CCoord points, double scale)
{
	return boundedPixels (std::floor (points * scale));
}

static int pixelCeil (CCoord points, double scale)
{
	return boundedPixels (std::ceil (points * scale));
}

struct X11Window::Impl
{
	Display* display {nullptr};
	Window window {0};
	Visual* visual {nullptr};
	int depth {0};
	GC gc {nullptr};
	CFrame* frame {nullptr};
	CPoint size;
	double scale {1.0};
	int pixelWidth {0};
	int pixelHeight {0};
	cairo_surface_t* backBuffer {nullptr};
	bool exposed {false};
	Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
	RunLoopEventHandler* eventHandler {nullptr};
	RunLoopTimerHandler* timerHandler {nullptr};
	std::function<void ()> onIdle;

	~Impl ();
	void resizeSurfaces ();
	void handleEvents ();
	void handleEvent (XEvent& event);
	void handleButton (const XButtonEvent& event, bool press);
	void handleKey (XKeyEvent& event);
	void redraw ();
	void copyToWindow (int x, int y, int width, int height);
	CPoint toPoints (int x, int y) const { return CPoint (x / scale, y / scale); }
};

// Requests that may fail because the host's window is gone run with an X
// error handler of our own for a moment, since Xlib's default one ends the
// process. Answers whether they went through without an error.
static bool requestFailed = false;
static int recordError (Display*, XErrorEvent*)
{
	requestFailed = true;
	return 0;
}

template <typename Requests>
static bool withoutErrorExit (Display* display, Requests requests)
{
	requestFailed = false;
	auto previous = XSetErrorHandler (recordError);
	requests ();
	XSync (display, False);
	XSetErrorHandler (previous);
	return !requestFailed;
}

static bool windowExists (Display* display, Window window, XWindowAttributes& attributes)
{
	Status status = 0;
	const bool noError = withoutErrorExit (display, [&] { status = XGetWindowAttributes (display, window, &attributes); });
	return noError && status != 0;
}

// A colour as a pixel of the visuals the window accepts (8-bit red, green
// and blue from the top down); the window is opaque.
static unsigned long pixelOf (const CColor& color)
{
	return (static_cast<unsigned long> (color.red) << 16) | (static_cast<unsigned long> (color.green) << 8) |
	       color.blue;
}

std::unique_ptr<X11Window> X11Window::create (unsigned long parentWindow, CFrame* frame,
                                              double scaleFactor,
                                              Steinberg::Linux::IRunLoop* runLoop,
                                              std::function<void ()> onIdle)
{
	if (!runLoop)
	{
		debugMessage ("the host gave no run loop; the editor cannot open");
		return nullptr;
	}
	Display* display = XOpenDisplay (nullptr);
	if (!display)
	{
		debugMessage ("cannot open the X display");
		return nullptr;
	}
	XWindowAttributes parentAttributes;
	if (!windowExists (display, parentWindow, parentAttributes))
	{
		debugMessage ("the host's window 0x%lx does not exist", parentWindow);
		XCloseDisplay (display);
		return nullptr;
	}
	// The back buffer's pixels go to the window as they are: 32-bit words of
	// 8-bit red, green and blue, which is what a TrueColor visual of depth
	// 24 or 32 takes.
	if ((parentAttributes.depth != 24 && parentAttributes.depth != 32) ||
	    parentAttributes.visual->red_mask != 0xFF0000 || parentAttributes.visual->blue_mask != 0xFF)
	{
		debugMessage ("the host's window has an unsupported visual (depth %d)", parentAttributes.depth);
		XCloseDisplay (display);
		return nullptr;
	}
	std::unique_ptr<X11Window> result (new X11Window);
	result->impl = std::make_unique<Impl> ();
	Impl& impl = *result->impl;
	impl.display = display;
	impl.frame = frame;
	impl.size = frame ? frame->getViewSize ().getSize () : CPoint (1, 1);
	impl.scale = scaleFactor;
	impl.onIdle = std::move (onIdle);
	impl.visual = parentAttributes.visual;
	impl.depth = parentAttributes.depth;
	impl.pixelWidth = std::max (1, pixelCeil (impl.size.x, impl.scale));
	impl.pixelHeight = std::max (1, pixelCeil (impl.size.y, impl.scale));

	XSetWindowAttributes attributes {};
	attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
	                        KeyPressMask | StructureNotifyMask;
	// Where a host makes the window larger than the frame, the X server
	// fills the rest with the frame's background colour.
	attributes.background_pixel = pixelOf (frame ? frame->getBackgroundColor () : kBlackCColor);
	impl.window = XCreateWindow (display, parentWindow, 0, 0, impl.pixelWidth, impl.pixelHeight, 0,
	                             CopyFromParent, InputOutput, CopyFromParent,
	                             CWEventMask | CWBackPixel, &attributes);
	impl.gc = XCreateGC (display, impl.window, 0, nullptr);
	impl.resizeSurfaces ();
	XMapWindow (display, impl.window);
	// The window stands when the host hears that the view is attached.
	XSync (display, False);

	Impl* implPtr = &impl;
	impl.runLoop = runLoop;
	impl.eventHandler = new RunLoopEventHandler ([implPtr] () { implPtr->handleEvents (); });
	impl.timerHandler = new RunLoopTimerHandler ([implPtr] () {
		if (implPtr->onIdle)
			implPtr->onIdle ();
		implPtr->handleEvents ();
	});
	if (runLoop->registerEventHandler (impl.eventHandler, ConnectionNumber (display)) !=
	        Steinberg::kResultOk ||
	    runLoop->registerTimer (impl.timerHandler, kIdleIntervalMs) != Steinberg::kResultOk)
	{
		debugMessage ("the host's run loop refused the editor's handlers");
		return nullptr;
	}
	if (frame)
		frame->invalid ();
	impl.redraw ();
	return result;
}

X11Window::~X11Window () = default;

X11Window::Impl::~Impl ()
{
	if (runLoop)
	{
		runLoop->unregisterEventHandler (eventHandler);
		runLoop->unregisterTimer (timerHandler);
	}
	if (eventHandler)
	{
		eventHandler->disconnect ();
		eventHandler->release ();
	}
	if (timerHandler)
	{
		timerHandler->disconnect ();
		timerHandler->release ();
	}
	if (backBuffer)
		cairo_surface_destroy (backBuffer);
	if (display)
	{
		// A host may destroy its window (and so ours) before removing the view.
		withoutErrorExit (display, [this] {
			if (gc)
				XFreeGC (display, gc);
			if (window)
				XDestroyWindow (display, window);
		});
		XCloseDisplay (display);
	}
}

void X11Window::setFrame (CFrame* frame)
{
	impl->frame = frame;
}

void X11Window::setSize (const CPoint& size, double scaleFactor)
{
	impl->size = size;
	impl->scale = scaleFactor;
	impl->pixelWidth = std::max (1, pixelCeil (size.x, scaleFactor));
	impl->pixelHeight = std::max (1, pixelCeil (size.y, scaleFactor));
	XResizeWindow (impl->display, impl->window, impl->pixelWidth, impl->pixelHeight);
	impl->resizeSurfaces ();
	if (impl->frame)
		impl->frame->invalid ();
	impl->redraw ();
}

unsigned long X11Window::getWindowID () const
{
	return impl->window;
}

void X11Window::Impl::resizeSurfaces ()
{
	if (backBuffer)
		cairo_surface_destroy (backBuffer);
	backBuffer = cairo_image_surface_create (CAIRO_FORMAT_RGB24, pixelWidth, pixelHeight);
	exposed = true;
}

void X11Window::Impl::handleEvents ()
{
	while (XPending (display) > 0)
	{
		XEvent event;
		XNextEvent (display, &event);
		handleEvent (event);
		if (!frame)
			return;
	}
	redraw ();
}

static int32_t modifiersOf (unsigned int state)
{
	int32_t buttons = 0;
	if (state & ShiftMask)
		buttons |= CButtonState::kShift;
	if (state & ControlMask)
		buttons |= CButtonState::kControl;
	if (state & Mod1Mask)
		buttons |= CButtonState::kAlt;
	return buttons;
}

void X11Window::Impl::handleEvent (XEvent& event)
{
	if (!frame)
		return;
	switch (event.type)
	{
		case Expose:
			exposed = true;
			break;
		case ButtonPress:
		case ButtonRelease:
			handleButton (event.xbutton, event.type == ButtonPress);
			break;
		case MotionNotify:
			if (event.xmotion.state & Button1Mask)
				frame->platformMouseMoved (toPoints (event.xmotion.x, event.xmotion.y),
				                           CButtonState::kLButton | modifiersOf (event.xmotion.state));
			break;
		case KeyPress:
			handleKey (event.xkey);
			break;
		case DestroyNotify:
			// The host destroyed its window, and ours with it: nothing more
			// to draw into or to destroy.
			if (event.xdestroywindow.window == window)
				window = 0;
			break;
		default:
			break;
	}
}

void X11Window::Impl::handleButton (const XButtonEvent& event, bool press)
{
	if (event.button != Button1)
		return;
	const CButtonState buttons (CButtonState::kLButton | modifiersOf (event.state));
	const CPoint where = toPoints (event.x, event.y);
	if (press)
	{
		// Typing goes to the window that was clicked.
		XSetInputFocus (display, window, RevertToParent, event.time);
		frame->platformMouseDown (where, buttons);
	}
	else
		frame->platformMouseUp (where, buttons);
}

void X11Window::Impl::handleKey (XKeyEvent& event)
{
	char text[16];
	KeySym keySym = NoSymbol;
	XLookupString (&event, text, sizeof (text), &keySym, nullptr);
	VstKeyCode keyCode;
	if (keyCodeFromKeySym (keySym, event.state, keyCode))
		frame->platformKeyDown (keyCode);
}

void X11Window::Impl::redraw ()
{
	if (!frame || !backBuffer || !window)
		return;
	const CRect dirty = frame->takeDirtyRect ();
	if (dirty.isEmpty () && !exposed)
		return;
	if (!dirty.isEmpty ())
	{
		cairo_t* cr = cairo_create (backBuffer);
		cairo_scale (cr, scale, scale);
		CDrawContext context (cr, scale);
		frame->drawRect (&context, dirty);
		cairo_destroy (cr);
	}
	cairo_surface_flush (backBuffer);
	if (exposed)
		copyToWindow (0, 0, pixelWidth, pixelHeight);
	else
	{
		const int left = std::max (0, pixelFloor (dirty.left, scale));
		const int top = std::max (0, pixelFloor (dirty.top, scale));
		const int right = std::min (pixelWidth, pixelCeil (dirty.right, scale));
		const int bottom = std::min (pixelHeight, pixelCeil (dirty.bottom, scale));
		if (right > left && bottom > top)
			copyToWindow (left, top, right - left, bottom - top);
	}
	XFlush (display);
	exposed = false;
}

void X11Window::Impl::copyToWindow (int x, int y, int width, int height)
{
	XImage* image = XCreateImage (display, visual, depth, ZPixmap, 0,
	                              reinterpret_cast<char*> (cairo_image_surface_get_data (backBuffer)),
	                              pixelWidth, pixelHeight, 32, cairo_image_surface_get_stride (backBuffer));
	if (!image)
		return;
	XPutImage (display, window, gc, image, x, y, x, y, width, height);
	image->data = nullptr; // cairo owns the pixels
	XDestroyImage (image);
}

} // namespace VSTGUI
