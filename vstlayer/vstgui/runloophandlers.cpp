/*
 * Wraps a std::function as a Linux run-loop event or timer handler for the host, with its own
 * atomic reference count; each object deletes itself when release brings the count to zero.
 * disconnect clears the function, so later host callbacks do nothing.
 */
#include "vstlayer/vstgui/runloophandlers.h"

namespace VSTGUI {

using namespace Steinberg;

template <typename Interface>
static tresult queryOne (Interface* self, const TUID iid, void** obj)
{
	// Answers for the handler's own interface and for FUnknown, adding a reference the caller must
	// release; any other IID gets null and kNoInterface.
	if (FUnknownPrivate::iidEqual (iid, Interface::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
	{
		self->addRef ();
		*obj = self;
		return kResultOk;
	}
	*obj = nullptr;
	return kNoInterface;
}

RunLoopEventHandler::RunLoopEventHandler (std::function<void ()> callback)
: callback (std::move (callback))
{
}

void PLUGIN_API RunLoopEventHandler::onFDIsSet (Linux::FileDescriptor)
{
	if (callback)
		callback ();
}

tresult PLUGIN_API RunLoopEventHandler::queryInterface (const TUID iid, void** obj)
{
	return queryOne<Linux::IEventHandler> (this, iid, obj);
}

uint32 PLUGIN_API RunLoopEventHandler::addRef ()
{
	return ++refCount;
}

uint32 PLUGIN_API RunLoopEventHandler::release ()
{
	const uint32 count = --refCount;
	if (count == 0)
		delete this;
	return count;
}

RunLoopTimerHandler::RunLoopTimerHandler (std::function<void ()> callback)
: callback (std::move (callback))
{
}

void PLUGIN_API RunLoopTimerHandler::onTimer ()
{
	if (callback)
		callback ();
}

tresult PLUGIN_API RunLoopTimerHandler::queryInterface (const TUID iid, void** obj)
{
	return queryOne<Linux::ITimerHandler> (this, iid, obj);
}

uint32 PLUGIN_API RunLoopTimerHandler::addRef ()
{
	return ++refCount;
}

uint32 PLUGIN_API RunLoopTimerHandler::release ()
{
	const uint32 count = --refCount;
	if (count == 0)
		delete this;
	return count;
}

} // namespace VSTGUI
