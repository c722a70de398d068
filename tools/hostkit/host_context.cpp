#include "tools/hostkit/host_context.h"

#include "base/source/fstring.h"

namespace hostkit {

HostContext::HostContext (std::string name) : hostName (std::move (name)) {}

Steinberg::tresult PLUGIN_API HostContext::getName (Steinberg::Vst::String128 name)
{
	if (!name)
		return Steinberg::kInvalidArgument;
	Steinberg::String converted (hostName.c_str (), Steinberg::kCP_Utf8);
	converted.copyTo16 (name, 0, 127);
	return Steinberg::kResultTrue;
}

} // namespace hostkit
