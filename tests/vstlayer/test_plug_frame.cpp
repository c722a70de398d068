/*
 * Pumps the frame's run loop, records resize requests and answers the frame's interfaces.
 */
#include "test_plug_frame.h"

namespace testing_gui {

using namespace Steinberg;

void TestPlugFrame::pump (int rounds)
{
	for (int round = 0; round < rounds; ++round)
	{
		runReadyHandlers (20);
		runEveryTimer ();
	}
}

tresult PLUGIN_API TestPlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
	if (!view || !newSize)
		return kInvalidArgument;
	// The request is recorded before onSize, so it is kept whatever the view answers.
	resizeRequests.push_back (*newSize);
	return view->onSize (newSize);
}

tresult PLUGIN_API TestPlugFrame::queryInterface (const TUID iid, void** obj)
{
	if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
	{
		*obj = static_cast<IPlugFrame*> (this);
		return kResultOk;
	}
	// Other interfaces are left to the run loop.
	return RunLoop::queryInterface (iid, obj);
}

} // namespace testing_gui
