#pragma once

#include "vstlayer/vstgui/cframe.h"

#include "pluginterfaces/gui/iplugview.h"

#include <functional>
#include <memory>

namespace VSTGUI {

class RunLoopEventHandler;
class RunLoopTimerHandler;

/**
 * The X11 side of an open editor: its own connection to the X server, a
 * child window of the host's window showing a CFrame drawn with cairo (and,
 * where a host makes the window larger than the frame, the frame's
 * background colour), and
 * the handlers it registers with the host's run loop (the connection's
 * events, and a timer that also calls `onIdle`). Host main thread. Destroying
 * it unregisters the handlers, destroys the window and closes the
 * connection.
 */
class X11Window
{
public:
	/** Null (with the reason as a debug message) when the X server cannot be
	 * reached or the run loop refuses the handlers. `frame` is not owned and
	 * must outlive the window or be detached with setFrame (nullptr). */
	static std::unique_ptr<X11Window> create (unsigned long parentWindow, CFrame* frame,
	                                          double scaleFactor,
	                                          Steinberg::Linux::IRunLoop* runLoop,
	                                          std::function<void ()> onIdle);
	~X11Window ();

	void setFrame (CFrame* frame);
	/** New size in points and scale factor; the window is size * scale pixels. */
	void setSize (const CPoint& size, double scaleFactor);
	unsigned long getWindowID () const;

private:
	X11Window () = default;
	struct Impl;
	std::unique_ptr<Impl> impl;
};

} // namespace VSTGUI
