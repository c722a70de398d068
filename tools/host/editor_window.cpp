#include "tools/host/editor_window.h"

#include <X11/Xutil.h>
#include <cairo.h>
#include <poll.h>

#include <algorithm>

namespace host {

using namespace Steinberg;

EditorWindow::~EditorWindow ()
{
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
	topLevel = XCreateSimpleWindow (xDisplay, RootWindow (xDisplay, screen), 0, 0, std::max (width, 1),
	                                std::max (height, 1), 0, BlackPixel (xDisplay, screen),
	                                BlackPixel (xDisplay, screen));
	XStoreName (xDisplay, topLevel, title.c_str ());
	XSizeHints hints {};
	hints.flags = PPosition;
	XSetWMNormalHints (xDisplay, topLevel, &hints);
	deleteWindow = XInternAtom (xDisplay, "WM_DELETE_WINDOW", False);
	XSetWMProtocols (xDisplay, topLevel, &deleteWindow, 1);
	XMapWindow (xDisplay, topLevel);
	XSync (xDisplay, False);
	return true;
}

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
	const auto end = Clock::now () + duration;
	while (!stopped)
	{
		const auto now = Clock::now ();
		if (now >= end)
			break;
		auto wait = std::chrono::duration_cast<std::chrono::milliseconds> (end - now);
		for (const Timer& timer : timers)
			wait = std::min (wait, std::chrono::duration_cast<std::chrono::milliseconds> (
			                           std::max (timer.due - now, Clock::duration::zero ())));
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
	std::vector<pollfd> fds;
	for (const auto& entry : eventHandlers)
		fds.push_back ({entry.fd, POLLIN, 0});
	if (xDisplay)
		fds.push_back ({ConnectionNumber (xDisplay), POLLIN, 0});
	for (const auto& entry : watches)
		fds.push_back ({entry.fd, POLLIN, 0});
	if (poll (fds.data (), fds.size (), std::max (timeoutMs, 0)) < 0)
		return;
	auto handlers = eventHandlers;
	size_t index = 0;
	for (const auto& entry : handlers)
	{
		const bool ready = fds[index++].revents & (POLLIN | POLLHUP);
		const bool stillRegistered = std::any_of (eventHandlers.begin (), eventHandlers.end (),
		                                          [&] (const EventHandler& e) { return e.handler == entry.handler; });
		if (ready && stillRegistered)
			entry.handler->onFDIsSet (entry.fd);
	}
	if (xDisplay)
		++index;
	handleOwnEvents ();
	runDueTimers ();
	auto ownWatches = watches;
	for (const auto& entry : ownWatches)
	{
		if (index < fds.size () && (fds[index++].revents & (POLLIN | POLLHUP)))
			entry.onReadable ();
		if (stopped)
			return;
	}
}

void EditorWindow::runDueTimers ()
{
	const auto now = Clock::now ();
	auto due = timers;
	for (const Timer& timer : due)
	{
		if (timer.due > now)
			continue;
		auto it = std::find_if (timers.begin (), timers.end (),
		                        [&] (const Timer& t) { return t.handler == timer.handler; });
		if (it == timers.end ())
			continue;
		it->due = now + it->interval;
		timer.handler->onTimer ();
	}
}

void EditorWindow::handleOwnEvents ()
{
	if (!xDisplay)
		return;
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
	if (!view || !newSize || view != plugView || newSize->getWidth () <= 0 || newSize->getHeight () <= 0)
		return kInvalidArgument;
	XResizeWindow (xDisplay, topLevel, newSize->getWidth (), newSize->getHeight ());
	XSync (xDisplay, False);
	return view->onSize (newSize);
}

tresult PLUGIN_API EditorWindow::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
	if (!handler || fd < 0)
		return kInvalidArgument;
	eventHandlers.push_back ({handler, fd});
	return kResultOk;
}

tresult PLUGIN_API EditorWindow::unregisterEventHandler (Linux::IEventHandler* handler)
{
	auto it = std::find_if (eventHandlers.begin (), eventHandlers.end (),
	                        [handler] (const EventHandler& e) { return e.handler == handler; });
	if (it == eventHandlers.end ())
		return kResultFalse;
	eventHandlers.erase (it);
	return kResultOk;
}

tresult PLUGIN_API EditorWindow::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
	if (!handler || milliseconds == 0)
		return kInvalidArgument;
	const std::chrono::milliseconds interval (milliseconds);
	timers.push_back ({handler, interval, Clock::now () + interval});
	return kResultOk;
}

tresult PLUGIN_API EditorWindow::unregisterTimer (Linux::ITimerHandler* handler)
{
	auto it = std::find_if (timers.begin (), timers.end (), [handler] (const Timer& t) { return t.handler == handler; });
	if (it == timers.end ())
		return kResultFalse;
	timers.erase (it);
	return kResultOk;
}

tresult PLUGIN_API EditorWindow::queryInterface (const TUID iid, void** obj)
{
	if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
	{
		*obj = static_cast<IPlugFrame*> (this);
		return kResultOk;
	}
	if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
	{
		*obj = static_cast<Linux::IRunLoop*> (this);
		return kResultOk;
	}
	*obj = nullptr;
	return kNoInterface;
}

} // namespace host
