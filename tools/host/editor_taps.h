#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstdio>

namespace host {

/**
 * The component handler of the editor command: prints every edit the
 * controller reports as a line on `out` ("beginEdit ID", "performEdit ID
 * VALUE", "endEdit ID", "restartComponent FLAGS") and passes it on to the
 * host's own handler. Main thread. Reference counted, starting at 1.
 */
class PrintingComponentHandler : public Steinberg::Vst::IComponentHandler
{
public:
	PrintingComponentHandler (Steinberg::Vst::IComponentHandler* next, std::FILE* out);
	virtual ~PrintingComponentHandler () = default;

	Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id,
	                                           Steinberg::Vst::ParamValue valueNormalized) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) SMTG_OVERRIDE;

	DECLARE_FUNKNOWN_METHODS

private:
	Steinberg::IPtr<Steinberg::Vst::IComponentHandler> next;
	std::FILE* out;
};

/**
 * A connection point that stands between two components, as a host's
 * message proxy does: each message it is notified of is printed on `out`
 * ("<label> ID Text=... MyData=<hex>") and handed to the target's notify,
 * whose answer it returns. Does not reference the target: the host owns
 * both components and unplugs the tap before releasing them.
 */
class MessageTap : public Steinberg::Vst::IConnectionPoint
{
public:
	MessageTap (Steinberg::Vst::IConnectionPoint* target, const char* label, std::FILE* out);
	virtual ~MessageTap () = default;

	Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;

	DECLARE_FUNKNOWN_METHODS

private:
	Steinberg::Vst::IConnectionPoint* target;
	const char* label;
	std::FILE* out;
};

} // namespace host
