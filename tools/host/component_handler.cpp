/*
 * Reference counting comes from the SDK's FUnknown macros. Edits from performEdit and flags from
 * restartComponent are appended in arrival order. beginEdit and endEdit are accepted and do
 * nothing else.
 */
#include "tools/host/component_handler.h"

using namespace Steinberg;

namespace host {

// Supplies queryInterface, answering for IComponentHandler, together with addRef and release.
IMPLEMENT_FUNKNOWN_METHODS (ComponentHandler, Vst::IComponentHandler, Vst::IComponentHandler::iid)

ComponentHandler::ComponentHandler ()
{
	FUNKNOWN_CTOR
}

ComponentHandler::~ComponentHandler ()
{
	FUNKNOWN_DTOR
}

tresult PLUGIN_API ComponentHandler::beginEdit (Vst::ParamID)
{
	return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit (Vst::ParamID id, Vst::ParamValue valueNormalized)
{
	performed.push_back ({id, valueNormalized});
	return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit (Vst::ParamID)
{
	return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent (int32 flags)
{
	restartFlags.push_back (flags);
	return kResultOk;
}

} // namespace host
