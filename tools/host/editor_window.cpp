/*
 * EditorWindow hosts the plug-in's editor in a top-level X11 window and drives everything from one
 * poll loop. open connects to the X display, creates and maps the window, and registers for
 * WM_DELETE_WINDOW, so closing the window only stops the loop. Each pass of runOnce polls the
 * plug-in's registered descriptors through RunLoop::runReadyHandlers, together with the X
 * connection and the host's own watched descriptors. It then drains X events, runs due timers and
 * finally calls the host's callbacks. resizeView follows size requests only from the view
 * registered with setView, and saveScreenshot copies the window's pixels into a cairo image
 * written as PNG.
 */
#include "tools/host/editor_window.h"

#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>

namespace host {

using namespace Steinberg;

EditorWindow::~EditorWindow ()
{
	// Nothing was created when open never succeeded, so there is nothing to destroy.
	if (!xDisplay)
		return;
	XDestroyWindow (xDisplay, topLevel);
	XCloseDisplay (xDisplay);
}

bool EditorWindow::open (int width, int height, const std::string& title, std::string& error)
{
	xDisplay = XOpenDisplay (nullptr);
	if (!xDisplay)
	{
		error = "cannot open the X display (is DISPLAY set?)";
		return false;
	}
	const int screen = DefaultScreen (xDisplay);
	// Each side is raised to at least 1, since X refuses zero-sized windows.
	topLevel = XCreateSimpleWindow (xDisplay, RootWindow (xDisplay, screen), 0, 0, std::max (width, 1),
	                                std::max (height, 1), 0, BlackPixel (xDisplay, screen),
	                                BlackPixel (xDisplay, screen));
	XStoreName (xDisplay, topLevel, title.c_str ());
	XSizeHints hints {};
	hints.flags = PPosition;
	XSetWMNormalHints (xDisplay, topLevel, &hints);
	// With WM_DELETE_WINDOW registered, closing the window delivers a ClientMessage instead of
	// dropping the connection; handleOwnEvents turns that message into stop().
	deleteWindow = XInternAtom (xDisplay, "WM_DELETE_WINDOW", False);
	XSetWMProtocols (xDisplay, topLevel, &deleteWindow, 1);
	XMapWindow (xDisplay, topLevel);
	// The sync makes sure the window exists on the server before its ID is handed to the plug-in
	// for embedding.
	XSync (xDisplay, False);
	return true;
}

// At most one callback per descriptor: a second watch on the same fd replaces the first.
void EditorWindow::watch (int fd, std::function<void ()> onReadable)
{
	unwatch (fd);
	watches.push_back ({fd, std::move (onReadable)});
}

void EditorWindow::unwatch (int fd)
{
	watches.erase (std::remove_if (watches.begin (), watches.end (), [fd] (const Watch& w) { return w.fd == fd; }),
	               watches.end ());
}

void EditorWindow::runFor (std::chrono::milliseconds duration)
{
	using Clock = std::chrono::steady_clock;
	// The deadline is fixed once. Each pass hands the remaining time to untilNextTimer and waits
	// as long as it returns. A zero duration, or an already stopped loop, returns without running
	// anything.
	const auto end = Clock::now () + duration;
	while (!stopped)
	{
		const auto now = Clock::now ();
		if (now >= end)
			break;
		const auto wait = untilNextTimer (std::chrono::duration_cast<std::chrono::milliseconds> (end - now));
		runOnce (static_cast<int> (wait.count ()));
	}
}

void EditorWindow::runPending ()
{
	runOnce (0);
}

void EditorWindow::runOnce (int timeoutMs)
{
	// The plug-in's descriptors first, then the window's connection, then
	// the host's own (commands), so a command sees the effect of the input
	// that came before it.
	std::vector<pollfd> own;
	// The X connection goes first, so host watches start at index 1 of own. The index below relies
	// on this layout.
	if (xDisplay)
		own.push_back ({ConnectionNumber (xDisplay), POLLIN, 0});
	for (const auto& entry : watches)
		own.push_back ({entry.fd, POLLIN, 0});
	// When runReadyHandlers returns false, this pass handles no X events, timers or host
	// callbacks.
	if (!runReadyHandlers (timeoutMs, own))
		return;
	handleOwnEvents ();
	runDueTimers ();
	// A copy is iterated because a callback may change watches; readCommands calls unwatch on end
	// of input, which would invalidate an iterator over the member.
	auto ownWatches = watches;
	size_t index = xDisplay ? 1 : 0;
	for (const auto& entry : ownWatches)
	{
		// POLLHUP also triggers the callback, so a closed pipe is noticed and its read returns 0
		// (end of input).
		if (index < own.size () && (own[index++].revents & (POLLIN | POLLHUP)))
			entry.onReadable ();
		if (stopped)
			return;
	}
}

void EditorWindow::handleOwnEvents ()
{
	if (!xDisplay)
		return;
	// Every queued event is drained; only the window manager's delete request has an effect.
	while (XPending (xDisplay) > 0)
	{
		XEvent event;
		XNextEvent (xDisplay, &event);
		if (event.type == ClientMessage && static_cast<Atom> (event.xclient.data.l[0]) == deleteWindow)
			stop ();
	}
}

size_t EditorWindow::childWindowCount ()
{
	// The sync makes windows the plug-in just created or destroyed show up in the count. The count
	// includes direct children only, and the list X returns is freed.
	XSync (xDisplay, False);
	Window root = 0, parent = 0, *children = nullptr;
	unsigned int count = 0;
	if (!XQueryTree (xDisplay, topLevel, &root, &parent, &children, &count))
		return 0;
	if (children)
		XFree (children);
	return count;
}

bool EditorWindow::saveScreenshot (const std::string& path, std::string& error)
{
	XSync (xDisplay, False);
	XWindowAttributes attributes;
	XGetWindowAttributes (xDisplay, topLevel, &attributes);
	// The whole window, at its current size, is read back from the server in one image.
	XImage* image = XGetImage (xDisplay, topLevel, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
	if (!image)
	{
		error = "cannot read the window's pixels";
		return false;
	}
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
	unsigned char* data = cairo_image_surface_get_data (surface);
	const int stride = cairo_image_surface_get_stride (surface);
	for (int y = 0; y < attributes.height; ++y)
	{
		auto* row = reinterpret_cast<uint32_t*> (data + y * stride);
		for (int x = 0; x < attributes.width; ++x)
			row[x] = static_cast<uint32_t> (XGetPixel (image, x, y)) & 0xFFFFFF;
	}
	XDestroyImage (image);
	cairo_surface_mark_dirty (surface);
	const cairo_status_t status = cairo_surface_write_to_png (surface, path.c_str ());
	cairo_surface_destroy (surface);
	if (status != CAIRO_STATUS_SUCCESS)
	{
		error = std::string ("cannot write ") + path + ": " + cairo_status_to_string (status);
		return false;
	}
	return true;
}

tresult PLUGIN_API EditorWindow::resizeView (IPlugView* view, ViewRect* newSize)
{
	// Requests from any view but the registered one, and empty or negative sizes, are refused;
	// otherwise the window is resized, synced, and the view's own onSize result is returned.
	if (!view || !newSize || view != plugView || newSize->getWidth () <= 0 || newSize->getHeight () <= 0)
		return kInvalidArgument;
	XResizeWindow (xDisplay, topLevel, newSize->getWidth (), newSize->getHeight ());
	XSync (xDisplay, False);
	return view->onSize (newSize);
}

tresult PLUGIN_API EditorWindow::queryInterface (const TUID iid, void** obj)
{
	// The frame answers for IPlugFrame and FUnknown itself and leaves every other interface to
	// RunLoop::queryInterface.
	if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
	{
		*obj = static_cast<IPlugFrame*> (this);
		return kResultOk;
	}
	return RunLoop::queryInterface (iid, obj);
}

} // namespace host
