#pragma once

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <atomic>
#include <string>

namespace hostkit {

/**
 * The host context handed to initialize: the SDK's HostApplication (it
 * creates IMessage and IAttributeList instances for allocateMessage) under
 * a name of our own. Unlike the SDK's class it is reference counted and
 * deletes itself at the last release: create it with owned (new ...).
 */
class HostContext : public Steinberg::Vst::HostApplication
{
public:
	explicit HostContext (std::string name = "Quorvel Host");

	/** The name as UTF-16, cut to 127 units. */
	Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) SMTG_OVERRIDE;

	Steinberg::uint32 PLUGIN_API addRef () SMTG_OVERRIDE;
	Steinberg::uint32 PLUGIN_API release () SMTG_OVERRIDE;

private:
	std::string hostName;
	std::atomic<Steinberg::uint32> references {1};
};

} // namespace hostkit
