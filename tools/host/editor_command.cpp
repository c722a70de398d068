// quorvel-host --editor: opens the plug-in's editor in an X11 window.
#include "tools/host/editor_command.h"

#include "tools/host/editor_taps.h"
#include "tools/host/editor_window.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/plugin_module.h"
#include "tools/hostkit/state_stream.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The editor mode's settings as parsed from argv: a scale of 1 and a 500 ms screenshot delay
// unless given otherwise. The bundle stays empty until the first positional argument fills it.
struct EditorOptions
{
	std::string bundle;
	float scale = 1.f;
	std::string screenshot;
	// The time runEditor lets the loop run before taking the screenshot; unused without
	// --screenshot.
	int afterMs = 500;
	bool commands = false;
};

bool parseNumber (const char* text, double& value)
{
	char* end = nullptr;
	value = std::strtod (text, &end);
	// True only when strtod consumed at least one character and the whole text: "1.5" passes,
	// "1.5x" and "" fail. value is written even on failure.
	return end != text && *end == '\0';
}

bool parseEditorOptions (int argc, const char* const* argv, EditorOptions& options, std::string& error)
{
	// "--editor" is skipped wherever it appears. The first non-dash argument is the bundle and a
	// second one is an error; a lone "-" counts as positional.
	for (int i = 1; i < argc; ++i)
	{
		const std::string arg = argv[i];
		double number = 0;
		const bool hasValue = i + 1 < argc;
		if (arg == "--editor")
			continue;
		// Each value option takes its value only when one follows and it parses in range (scale in
		// (0, 8], after >= 0). Otherwise the chain falls through to the dash branch, so "--scale
		// 9" fails as a bad option rather than being ignored. The comma expressions advance i past
		// the value that was taken.
		if (arg == "--commands")
			options.commands = true;
		else if (arg == "--scale" && hasValue && parseNumber (argv[i + 1], number) && number > 0 && number <= 8)
			options.scale = static_cast<float> (number), ++i;
		else if (arg == "--screenshot" && hasValue)
			options.screenshot = argv[++i];
		else if (arg == "--after" && hasValue && parseNumber (argv[i + 1], number) && number >= 0)
			options.afterMs = static_cast<int> (number), ++i;
		else if (arg.size () > 1 && arg[0] == '-')
		{
			error = "bad editor option " + arg;
			return false;
		}
		else if (options.bundle.empty ())
			options.bundle = arg;
		else
		{
			error = "too many arguments";
			return false;
		}
	}
	if (options.bundle.empty ())
	{
		error = "a bundle is needed";
		return false;
	}
	return true;
}

/** The open editor, its window, and the taps between host and plug-in. */
class EditorSession
{
public:
	// Only a reference is kept, so the instance must outlive the session; runEditor creates it
	// first.
	EditorSession (PluginInstance& instance) : instance (instance) {}
	// close runs first so removed() reaches the view while the window member, destroyed only after
	// this body, still exists. The direct component–controller link is restored afterwards.
	~EditorSession () { close (); unplugTaps (); }

	bool open (float scale, std::string& error);
	/** Makes a new editor view and attaches it to the window. */
	bool attach (std::string& error);
	void close ();
	void handleCommand (const std::string& line);
	void readCommands ();
	// Lets runEditor watch descriptors, run the loop and take screenshots on the session's window.
	EditorWindow& frame () { return window; }

private:
	Steinberg::IPtr<Steinberg::IPlugView> createEditorView (std::string& error);
	void plugTaps ();
	void unplugTaps ();
	void reply (const std::string& line)
	{
		// Each answer is one line, flushed at once so a process driving the commands over a pipe
		// sees it immediately.
		std::printf ("%s\n", line.c_str ());
		std::fflush (stdout);
	}

	PluginInstance& instance;
	EditorWindow window;
	// Null while the editor is closed; "open" and "close" test it.
	IPtr<IPlugView> view;
	// The three taps are set together by plugTaps and cleared by unplugTaps; a non-null
	// toProcessor means the connection points were rewired.
	IPtr<PrintingComponentHandler> handler;
	IPtr<MessageTap> toProcessor;
	IPtr<MessageTap> toController;
	// Bytes from standard input after the last newline, kept until their line is complete.
	std::string pendingInput;
	// Remembered so a view made again by "open" gets the last scale that was asked for.
	float contentScale = 1.f;
};

void EditorSession::plugTaps ()
{
	// The printing handler is installed even when a side has no IConnectionPoint; only the message
	// rewiring needs both points. The handler forwards edits to the instance's own handler.
	FUnknownPtr<IConnectionPoint> componentPoint (&instance.component ());
	FUnknownPtr<IConnectionPoint> controllerPoint (&instance.controller ());
	handler = owned (new PrintingComponentHandler (&instance.handler (), stdout));
	instance.controller ().setComponentHandler (handler);
	if (!componentPoint || !controllerPoint)
		return;
	// The direct link is cut in both directions, then each side is connected to a tap whose target
	// is the other side. For example, the controller's peer becomes toProcessor, which prints
	// "to-processor" and notifies the component.
	componentPoint->disconnect (controllerPoint);
	controllerPoint->disconnect (componentPoint);
	toProcessor = owned (new MessageTap (componentPoint, "to-processor", stdout));
	toController = owned (new MessageTap (controllerPoint, "to-controller", stdout));
	controllerPoint->connect (toProcessor);
	componentPoint->connect (toController);
}

void EditorSession::unplugTaps ()
{
	// The direct link is restored only if taps were plugged and both points exist, and the
	// original handler only if the printing one was installed. A second call finds everything null
	// and changes nothing.
	FUnknownPtr<IConnectionPoint> componentPoint (&instance.component ());
	FUnknownPtr<IConnectionPoint> controllerPoint (&instance.controller ());
	if (toProcessor && componentPoint && controllerPoint)
	{
		controllerPoint->disconnect (toProcessor);
		componentPoint->disconnect (toController);
		componentPoint->connect (controllerPoint);
		controllerPoint->connect (componentPoint);
	}
	toProcessor = nullptr;
	toController = nullptr;
	if (handler)
		instance.controller ().setComponentHandler (&instance.handler ());
	handler = nullptr;
}

bool EditorSession::open (float scale, std::string& error)
{
	// Taps are plugged before the window opens, so they are in place for everything the view does;
	// if open fails, the destructor unplugs them.
	plugTaps ();
	contentScale = scale;
	// attach sizes the window to the view.
	return window.open (1, 1, "Quorvel 2", error) && attach (error);
}

IPtr<IPlugView> EditorSession::createEditorView (std::string& error)
{
	// A view is refused unless the plug-in has an editor and the view can embed in an X11 window
	// ID. The content scale is set before attach first asks the view for its size.
	IPtr<IPlugView> newView = owned (instance.controller ().createView (ViewType::kEditor));
	if (!newView)
	{
		error = "the plug-in has no editor";
		return nullptr;
	}
	if (newView->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
	{
		error = "the editor does not support X11 windows";
		return nullptr;
	}
	if (FUnknownPtr<IPlugViewContentScaleSupport> scaling (newView); scaling)
		scaling->setContentScaleFactor (contentScale);
	return newView;
}

bool EditorSession::attach (std::string& error)
{
	view = createEditorView (error);
	if (!view)
		return false;
	ViewRect size;
	// Order matters: read the view's size, register the view so its resize requests are honoured,
	// size the window and the view through resizeView, set the frame, then embed. If resizeView
	// refuses a non-positive size, the window stays 1x1.
	view->getSize (&size);
	window.setView (view);
	window.resizeView (view, &size);
	view->setFrame (&window);
	// On failure, everything set above is undone, so view is null again and a later "open" may try
	// afresh.
	if (view->attached (reinterpret_cast<void*> (window.window ()), kPlatformTypeX11EmbedWindowID) != kResultOk)
	{
		error = "the editor did not attach to the window";
		view->setFrame (nullptr);
		window.setView (nullptr);
		view = nullptr;
		return false;
	}
	// Events caused by attaching are handled before the "editor-open window=ID size=WxH" line is
	// printed.
	window.runPending ();
	std::ostringstream line;
	line << "editor-open window=" << window.window () << " size=" << size.getWidth () << "x" << size.getHeight ();
	reply (line.str ());
	return true;
}

void EditorSession::close ()
{
	if (!view)
		return;
	// A no-op without a view. After removed(), the frame and the window's registered view are
	// cleared, so any late resize request from the view is refused.
	view->removed ();
	view->setFrame (nullptr);
	window.setView (nullptr);
	view = nullptr;
}

void EditorSession::handleCommand (const std::string& line)
{
	std::istringstream words (line);
	std::string command;
	// The first word selects the command, and a blank line is ignored. Every command answers one
	// line, except "quit" and a successful "open", whose line comes from attach.
	words >> command;
	if (command.empty ())
		return;
	if (command == "quit")
		window.stop ();
	else if (command == "sync")
	{
		// Pending events are handled first, so the "sync" reply means earlier effects have been
		// processed.
		window.runPending ();
		reply ("sync");
	}
	else if (command == "screenshot")
	{
		std::string path, error;
		words >> path;
		// Without a path, saveScreenshot gets an empty string and its error is returned as "error
		// ...".
		reply (window.saveScreenshot (path, error) ? "screenshot " + path : "error " + error);
	}
	else if (command == "set" || command == "param")
	{
		ParamID id = 0;
		double value = 0;
		words >> id;
		if (command == "set")
		{
			words >> value;
			instance.controller ().setParamNormalized (id, value);
		}
		std::ostringstream out;
		// The reply holds the value read back from the controller, not the one sent: "set 3 0.5"
		// answers "set 3" followed by getParamNormalized(3). A missing ID reads as 0.
		out << command << " " << id << " " << instance.controller ().getParamNormalized (id);
		reply (out.str ());
	}
	else if (command == "scale")
	{
		float scale = 1.f;
		words >> scale;
		// The scale is kept even without a view, so the next "open" uses it. With no view, or a
		// view without scaling support, the result is kNoInterface and the size is the
		// default-constructed rectangle.
		contentScale = scale;
		FUnknownPtr<IPlugViewContentScaleSupport> scaling (view);
		const tresult result = scaling ? scaling->setContentScaleFactor (scale) : kNoInterface;
		ViewRect size;
		if (view)
			view->getSize (&size);
		window.runPending ();
		std::ostringstream out;
		out << "scale " << scale << " result=" << result << " size=" << size.getWidth () << "x" << size.getHeight ();
		reply (out.str ());
	}
	else if (command == "open")
	{
		std::string error;
		// Only one view at a time; a successful attach prints its own editor-open line.
		if (view)
			reply ("error the editor is open");
		else if (!attach (error))
			reply ("error " + error);
	}
	else if (command == "close")
	{
		close ();
		std::ostringstream out;
		// The reply counts the X child windows still under the window, and the run loop's handlers
		// plus timers, so a caller can check what the editor left behind after removed().
		out << "closed children=" << window.childWindowCount ()
		    << " handlers=" << window.eventHandlerCount () + window.timerCount ();
		reply (out.str ());
	}
	else if (command == "controller-state")
	{
		int byte = 0;
		words >> byte;
		// Only the low 8 bits of the number are kept (300 becomes 44); the reply is setState's
		// tresult as an integer.
		const auto stream = hostkit::streamOf ({static_cast<std::uint8_t> (byte)});
		reply ("controller-state " + std::to_string (instance.controller ().setState (stream)));
	}
	else
		reply ("error unknown command " + command);
}

void EditorSession::readCommands ()
{
	char buffer[4096];
	const ssize_t count = ::read (STDIN_FILENO, buffer, sizeof (buffer));
	// End of input or a read error stops watching stdin and stops the loop, so closing the input
	// ends the host.
	if (count <= 0)
	{
		window.unwatch (STDIN_FILENO);
		window.stop ();
		return;
	}
	pendingInput.append (buffer, static_cast<size_t> (count));
	size_t end;
	// Complete lines are handled in order. After one of them stops the window, any further lines
	// stay unhandled in pendingInput.
	while ((end = pendingInput.find ('\n')) != std::string::npos && !window.isStopped ())
	{
		const std::string line = pendingInput.substr (0, end);
		pendingInput.erase (0, end + 1);
		handleCommand (line);
	}
}

} // namespace

std::string editorUsage ()
{
	return "       quorvel-host --editor BUNDLE [--scale F] [--screenshot FILE [--after MS]] [--commands]\n"
	       "         opens the editor in an X11 window; with --screenshot saves the window as PNG\n"
	       "         after MS milliseconds (500) and quits; with --commands reads commands from\n"
	       "         standard input (sync, screenshot FILE, set ID VALUE, param ID, scale F,\n"
	       "         close, open, controller-state BYTE, quit) and prints edits and messages\n";
}

bool wantsEditor (int argc, const char* const* argv)
{
	// "--editor" anywhere on the line selects the editor mode.
	for (int i = 1; i < argc; ++i)
		if (std::strcmp (argv[i], "--editor") == 0)
			return true;
	return false;
}

int runEditor (int argc, const char* const* argv)
{
	EditorOptions options;
	std::string error;
	// Exit status 2 for a bad command line; 1 when the module, the instance or the editor cannot
	// be made, or the screenshot fails; otherwise 0.
	if (!parseEditorOptions (argc, argv, options, error))
	{
		std::fprintf (stderr, "quorvel-host: %s\n\n%s", error.c_str (), editorUsage ().c_str ());
		return 2;
	}
	auto module = PluginModule::load (options.bundle, error);
	if (!module)
	{
		std::fprintf (stderr, "quorvel-host: %s\n", error.c_str ());
		return 1;
	}
	auto instance = PluginInstance::create (module->factory (), error);
	if (!instance)
	{
		std::fprintf (stderr, "quorvel-host: %s\n", error.c_str ());
		return 1;
	}
	int status = 0;
	{
		// The inner block destroys the session, which removes the view and unplugs the taps,
		// before the instance and the module are released.
		EditorSession session (*instance);
		if (!session.open (options.scale, error))
		{
			std::fprintf (stderr, "quorvel-host: %s\n", error.c_str ());
			return 1;
		}
		if (options.commands)
			session.frame ().watch (STDIN_FILENO, [&session] () { session.readCommands (); });
		if (!options.screenshot.empty ())
		{
			// The loop runs for afterMs first so the editor can draw. A failed screenshot sets
			// status 1, but the session still carries on. With --commands the host keeps running
			// after the screenshot.
			session.frame ().runFor (std::chrono::milliseconds (options.afterMs));
			if (!session.frame ().saveScreenshot (options.screenshot, error))
			{
				std::fprintf (stderr, "quorvel-host: %s\n", error.c_str ());
				status = 1;
			}
			if (!options.commands)
				session.frame ().stop ();
		}
		// Runs in one-second slices until quit, end of input or closing the window; without
		// --screenshot or --commands, only closing the window ends it.
		while (!session.frame ().isStopped ())
			session.frame ().runFor (std::chrono::milliseconds (1000));
	}
	return status;
}

} // namespace host
