#pragma once

#include "tools/hostkit/run_loop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace host {

/**
 * The host side of an open plug-in editor: a top-level X11 window to embed
 * the view in, the IPlugFrame that resizes it on the view's request, and the
 * host kit's Linux run loop, pumped as one poll loop over the plug-in's
 * registered descriptors, its timers, the window's own X connection and any
 * descriptor of the host's (standard input for commands). Main thread. Lives
 * on the stack of the editor command; reference counting is not used.
 */
class EditorWindow : public Steinberg::IPlugFrame, public hostkit::RunLoop
{
public:
	EditorWindow () = default;
	~EditorWindow ();
	EditorWindow (const EditorWindow&) = delete;
	EditorWindow& operator= (const EditorWindow&) = delete;

	/** Opens the X display and a window of the given size; false with
	 * error telling why. */
	bool open (int width, int height, const std::string& title, std::string& error);
	Window window () const { return topLevel; }
	Display* display () const { return xDisplay; }

	/** The view whose resize requests are honoured; null for none. */
	void setView (Steinberg::IPlugView* view) { plugView = view; }

	/** A descriptor of the host's own, with what to do when it is readable. */
	void watch (int fd, std::function<void ()> onReadable);
	void unwatch (int fd);

	/** Runs the loop for the given time, or until stop() (also when the
	 * user closes the window). */
	void runFor (std::chrono::milliseconds duration);
	/** Runs handlers and timers that are due, without waiting. */
	void runPending ();
	void stop () { stopped = true; }
	bool isStopped () const { return stopped; }

	/** The child windows of the host's window (the plug-in's). */
	size_t childWindowCount ();
	/** The window's content as a PNG file; false with error telling why. */
	bool saveScreenshot (const std::string& path, std::string& error);

	Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }

private:
	struct Watch
	{
		int fd;
		std::function<void ()> onReadable;
	};

	void runOnce (int timeoutMs);
	void handleOwnEvents ();

	Display* xDisplay {nullptr};
	Window topLevel {0};
	Atom deleteWindow {0};
	Steinberg::IPlugView* plugView {nullptr};
	std::vector<Watch> watches;
	bool stopped {false};
};

} // namespace host
