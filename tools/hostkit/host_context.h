#pragma once

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <string>

namespace hostkit {

/**
 * The host context handed to initialize: the SDK's HostApplication (it
 * creates IMessage and IAttributeList instances for allocateMessage) under
 * a name of our own. Reference counted; create it with owned (new ...).
 */
class HostContext : public Steinberg::Vst::HostApplication
{
public:
	explicit HostContext (std::string name = "Quorvel Host");

	/** The name as UTF-16, cut to 127 units. */
	Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) SMTG_OVERRIDE;

private:
	std::string hostName;
};

} // namespace hostkit
