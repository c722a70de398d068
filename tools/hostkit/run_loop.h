#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <vector>

namespace hostkit {

/**
 * The host's side of Steinberg::Linux::IRunLoop: keeps the event handlers
 * and timers a plug-in view registers and calls them when their descriptor
 * is readable or their time has come. The owner pumps it. Main thread. Lives
 * on the stack or inside its owner; reference counting is not used.
 */
class RunLoop : public Steinberg::Linux::IRunLoop
{
public:
	/**
	 * Waits up to timeoutMs for a registered descriptor, or one of own, to
	 * become readable, then calls the handlers whose descriptor is readable
	 * or hung up and that are still registered. own holds descriptors of the
	 * caller's; their revents tell it which are readable. False when poll
	 * fails; then nothing is called.
	 */
	bool runReadyHandlers (int timeoutMs, std::vector<pollfd>& own);
	bool runReadyHandlers (int timeoutMs);
	/** Calls each still registered timer whose interval has passed. */
	void runDueTimers ();
	/** Calls each still registered timer once, whatever its interval. */
	void runEveryTimer ();
	/** The time until the next timer is due, at most atMost. */
	std::chrono::milliseconds untilNextTimer (std::chrono::milliseconds atMost) const;

	size_t eventHandlerCount () const { return eventHandlers.size (); }
	size_t timerCount () const { return timers.size (); }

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
	using Clock = std::chrono::steady_clock;
	struct EventHandler
	{
		Steinberg::Linux::IEventHandler* handler;
		int fd;
	};
	struct Timer
	{
		Steinberg::Linux::ITimerHandler* handler;
		std::chrono::milliseconds interval;
		Clock::time_point due;
	};

	bool isRegistered (const Steinberg::Linux::IEventHandler* handler) const;
	void runTimers (bool dueOnly);

	std::vector<EventHandler> eventHandlers;
	std::vector<Timer> timers;
};

} // namespace hostkit
