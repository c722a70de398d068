/*
 * Gives the SDK's host application its own name and an atomic reference count that deletes the
 * object at zero.
 */
#include "tools/hostkit/host_context.h"

#include "base/source/fstring.h"

namespace hostkit {

HostContext::HostContext (std::string name) : hostName (std::move (name)) {}

Steinberg::tresult PLUGIN_API HostContext::getName (Steinberg::Vst::String128 name)
{
	if (!name)
		return Steinberg::kInvalidArgument;
	Steinberg::String converted (hostName.c_str (), Steinberg::kCP_Utf8);
	// A String128 holds 128 units; copying at most 127 leaves the last unit for the terminator.
	converted.copyTo16 (name, 0, 127);
	return Steinberg::kResultTrue;
}

Steinberg::uint32 PLUGIN_API HostContext::addRef ()
{
	return ++references;
}

Steinberg::uint32 PLUGIN_API HostContext::release ()
{
	// Decrementing and reading in one atomic step means only one release can see zero and delete.
	const Steinberg::uint32 left = --references;
	if (left == 0)
		delete this;
	return left;
}

} // namespace hostkit
