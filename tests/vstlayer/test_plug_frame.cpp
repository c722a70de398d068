#include "test_plug_frame.h"

#include <algorithm>
#include <poll.h>

namespace testing_gui {

using namespace Steinberg;

void TestPlugFrame::pump (int rounds)
{
	for (int round = 0; round < rounds; ++round)
	{
		std::vector<pollfd> fds;
		for (auto& entry : eventHandlers)
			fds.push_back ({entry.fd, POLLIN, 0});
		poll (fds.data (), fds.size (), 20);
		auto handlers = eventHandlers;
		for (size_t i = 0; i < fds.size (); ++i)
			if (fds[i].revents & POLLIN)
				handlers[i].handler->onFDIsSet (handlers[i].fd);
		auto timerCopy = timers;
		for (auto* timer : timerCopy)
			if (std::find (timers.begin (), timers.end (), timer) != timers.end ())
				timer->onTimer ();
	}
}

tresult PLUGIN_API TestPlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
	if (!view || !newSize)
		return kInvalidArgument;
	resizeRequests.push_back (*newSize);
	return view->onSize (newSize);
}

tresult PLUGIN_API TestPlugFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
	if (!handler)
		return kInvalidArgument;
	eventHandlers.push_back ({handler, fd});
	return kResultOk;
}

tresult PLUGIN_API TestPlugFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
	auto it = std::find_if (eventHandlers.begin (), eventHandlers.end (),
	                        [handler] (const EventHandler& e) { return e.handler == handler; });
	if (it == eventHandlers.end ())
		return kResultFalse;
	eventHandlers.erase (it);
	return kResultOk;
}

tresult PLUGIN_API TestPlugFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval)
{
	if (!handler)
		return kInvalidArgument;
	timers.push_back (handler);
	return kResultOk;
}

tresult PLUGIN_API TestPlugFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
	auto it = std::find (timers.begin (), timers.end (), handler);
	if (it == timers.end ())
		return kResultFalse;
	timers.erase (it);
	return kResultOk;
}

tresult PLUGIN_API TestPlugFrame::queryInterface (const TUID iid, void** obj)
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

} // namespace testing_gui
