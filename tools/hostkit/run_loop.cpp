/*
 * Keeps the event handlers and timers a plug-in view registers, and calls them only when the owner
 * pumps it. runReadyHandlers polls the handlers' descriptors together with the caller's own, and
 * runDueTimers or runEveryTimer fire timers. untilNextTimer tells the owner how long it may block.
 * Callbacks may register or unregister entries, so both dispatch loops walk a copy and recheck
 * registration before each call.
 */
#include "tools/hostkit/run_loop.h"

#include <algorithm>

namespace hostkit {

using namespace Steinberg;

bool RunLoop::runReadyHandlers (int timeoutMs, std::vector<pollfd>& own)
{
	std::vector<pollfd> fds;
	for (const auto& entry : eventHandlers)
		fds.push_back ({entry.fd, POLLIN, 0});
	// The caller's descriptors go after the handlers', so fds[i] matches handler i and own[i] sits
	// at handlers.size() + i.
	fds.insert (fds.end (), own.begin (), own.end ());
	// A negative timeout would make poll wait forever, so it is clamped to 0, which only checks
	// readiness.
	if (poll (fds.data (), fds.size (), std::max (timeoutMs, 0)) < 0)
		return false;
	const auto handlers = eventHandlers;
	for (size_t i = 0; i < handlers.size (); ++i)
		if ((fds[i].revents & (POLLIN | POLLHUP)) && isRegistered (handlers[i].handler))
			handlers[i].handler->onFDIsSet (handlers[i].fd);
	for (size_t i = 0; i < own.size (); ++i)
		own[i].revents = fds[handlers.size () + i].revents;
	return true;
}

bool RunLoop::runReadyHandlers (int timeoutMs)
{
	std::vector<pollfd> none;
	return runReadyHandlers (timeoutMs, none);
}

bool RunLoop::isRegistered (const Linux::IEventHandler* handler) const
{
	return std::any_of (eventHandlers.begin (), eventHandlers.end (),
	                    [handler] (const EventHandler& e) { return e.handler == handler; });
}

void RunLoop::runDueTimers ()
{
	runTimers (true);
}

void RunLoop::runEveryTimer ()
{
	runTimers (false);
}

void RunLoop::runTimers (bool dueOnly)
{
	const auto now = Clock::now ();
	const auto snapshot = timers;
	for (const Timer& timer : snapshot)
	{
		if (dueOnly && timer.due > now)
			continue;
		auto it = std::find_if (timers.begin (), timers.end (),
		                        [&] (const Timer& t) { return t.handler == timer.handler; });
		if (it == timers.end ())
			continue;
		// The next due time is counted from now, not from the old due time, so a late pump does
		// not make the timer fire twice in a row.
		it->due = now + it->interval;
		timer.handler->onTimer ();
	}
}

std::chrono::milliseconds RunLoop::untilNextTimer (std::chrono::milliseconds atMost) const
{
	const auto now = Clock::now ();
	auto wait = atMost;
	for (const Timer& timer : timers)
		wait = std::min (wait, std::chrono::duration_cast<std::chrono::milliseconds> (
		                           std::max (timer.due - now, Clock::duration::zero ())));
	return wait;
}

tresult PLUGIN_API RunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
	if (!handler || fd < 0)
		return kInvalidArgument;
	eventHandlers.push_back ({handler, fd});
	return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
	auto it = std::find_if (eventHandlers.begin (), eventHandlers.end (),
	                        [handler] (const EventHandler& e) { return e.handler == handler; });
	if (it == eventHandlers.end ())
		return kResultFalse;
	eventHandlers.erase (it);
	return kResultOk;
}

tresult PLUGIN_API RunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
	// With a zero interval, due would equal now after every call, so every pump would fire it.
	if (!handler || milliseconds == 0)
		return kInvalidArgument;
	const std::chrono::milliseconds interval (milliseconds);
	timers.push_back ({handler, interval, Clock::now () + interval});
	return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
	auto it = std::find_if (timers.begin (), timers.end (), [handler] (const Timer& t) { return t.handler == handler; });
	if (it == timers.end ())
		return kResultFalse;
	timers.erase (it);
	return kResultOk;
}

tresult PLUGIN_API RunLoop::queryInterface (const TUID iid, void** obj)
{
	// Hands out this object without adding a reference, which fits addRef and release doing
	// nothing.
	if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
	{
		*obj = static_cast<Linux::IRunLoop*> (this);
		return kResultOk;
	}
	*obj = nullptr;
	return kNoInterface;
}

} // namespace hostkit
