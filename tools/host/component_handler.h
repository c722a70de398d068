#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <vector>

namespace host {

/**
 * The host's component handler for a controller: records the edits the
 * controller reports and the restart flags it asks for. A real host would
 * forward edits to the processor as parameter-queue points; this one only
 * keeps them. Main thread. Reference counted, starting at 1.
 */
class ComponentHandler : public Steinberg::Vst::IComponentHandler
{
public:
	struct Edit
	{
		Steinberg::Vst::ParamID id;
		Steinberg::Vst::ParamValue value;
	};

	ComponentHandler ();
	virtual ~ComponentHandler ();

	const std::vector<Edit>& edits () const { return performed; }
	const std::vector<Steinberg::int32>& restarts () const { return restartFlags; }

	Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id,
	                                           Steinberg::Vst::ParamValue valueNormalized) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) SMTG_OVERRIDE;

	DECLARE_FUNKNOWN_METHODS

private:
	std::vector<Edit> performed;
	std::vector<Steinberg::int32> restartFlags;
};

} // namespace host
