#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <atomic>
#include <functional>

namespace VSTGUI {

/** A file-descriptor handler for the host's run loop that calls a function.
 * Reference counted; starts with one reference. Host main thread. */
class RunLoopEventHandler : public Steinberg::Linux::IEventHandler
{
public:
	explicit RunLoopEventHandler (std::function<void ()> callback);
	virtual ~RunLoopEventHandler () = default;
	/** Stops calling the function (its owner goes away). */
	void disconnect () { callback = nullptr; }

	void PLUGIN_API onFDIsSet (Steinberg::Linux::FileDescriptor fd) override;
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override;
	Steinberg::uint32 PLUGIN_API release () override;

private:
	std::function<void ()> callback;
	std::atomic<Steinberg::uint32> refCount {1};
};

/** A timer handler for the host's run loop that calls a function; same rules. */
class RunLoopTimerHandler : public Steinberg::Linux::ITimerHandler
{
public:
	explicit RunLoopTimerHandler (std::function<void ()> callback);
	virtual ~RunLoopTimerHandler () = default;
	/** Stops calling the function (its owner goes away). */
	void disconnect () { callback = nullptr; }

	void PLUGIN_API onTimer () override;
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override;
	Steinberg::uint32 PLUGIN_API release () override;

private:
	std::function<void ()> callback;
	std::atomic<Steinberg::uint32> refCount {1};
};

} // namespace VSTGUI
