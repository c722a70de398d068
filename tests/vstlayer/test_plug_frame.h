#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace testing_gui {

/**
 * An IPlugFrame with the Linux run loop, pumped by the test: pump() calls
 * the handlers of readable file descriptors and every timer once. Records
 * resize requests. Lives on the stack; reference counting is not used.
 */
class TestPlugFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
	/** Runs handlers and timers `rounds` times, waiting up to 20 ms for
	 * events each round. */
	void pump (int rounds = 5);

	size_t eventHandlerCount () const { return eventHandlers.size (); }
	size_t timerCount () const { return timers.size (); }
	std::vector<Steinberg::ViewRect> resizeRequests;

	Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
	Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
	                                                    Steinberg::Linux::FileDescriptor fd) override;
	Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
	Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
	                                             Steinberg::Linux::TimerInterval milliseconds) override;
	Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }

private:
	struct EventHandler
	{
		Steinberg::Linux::IEventHandler* handler;
		Steinberg::Linux::FileDescriptor fd;
	};
	std::vector<EventHandler> eventHandlers;
	std::vector<Steinberg::Linux::ITimerHandler*> timers;
};

} // namespace testing_gui
