#pragma once

#include "tools/hostkit/run_loop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace testing_gui {

/**
 * An IPlugFrame with the host kit's Linux run loop, pumped by the test:
 * pump() calls the handlers of readable file descriptors and every timer
 * once. Records resize requests. Lives on the stack; reference counting is
 * not used.
 */
class TestPlugFrame : public Steinberg::IPlugFrame, public hostkit::RunLoop
{
public:
	/** Runs handlers and timers `rounds` times, waiting up to 20 ms for
	 * events each round. */
	void pump (int rounds = 5);

	std::vector<Steinberg::ViewRect> resizeRequests;

	Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }
};

} // namespace testing_gui
