/*
 * Turns command-line change requests into parameter changes, each carrying the request's time, a
 * parameter ID and a normalized value. resolveChanges handles the requests in order. A request
 * whose parameter is "bypass" goes to resolveBypass. Every other request goes to resolveMode,
 * which asks the controller to parse the value text. The first request that fails stops the loop
 * with its error set, and the changes resolved before it stay in the output vector.
 */
#include "tools/host/change_requests.h"

#include "base/source/fstring.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host {

namespace {

bool resolveBypass (PluginInstance& instance, const ChangeRequest& request, ParameterChange& change,
                    std::string& error)
{
	const int64 id = instance.bypassParameterId ();
	// A negative ID is how the instance reports that no bypass parameter exists.
	if (id < 0)
	{
		error = "the effect has no bypass parameter";
		return false;
	}
	// Only the exact lowercase words pass, so "On" or "1" are refused.
	if (request.value != "on" && request.value != "off")
	{
		error = "--bypass takes on or off, not " + request.value;
		return false;
	}
	// Bypass is treated as two-state, so "on" becomes normalized 1.0 and "off" becomes 0.0.
	change = {request.seconds, static_cast<ParamID> (id), request.value == "on" ? 1. : 0.};
	return true;
}

bool resolveMode (PluginInstance& instance, const ChangeRequest& request, ParameterChange& change,
                  std::string& error)
{
	// The parameter is found by its title, so a renamed parameter makes every mode request fail
	// here.
	const int64 id = instance.parameterIdByTitle (u"Correction Mode");
	if (id < 0)
	{
		error = "the effect has no \"Correction Mode\" parameter";
		return false;
	}
	String128 text {};
	// Converts the UTF-8 value into a UTF-16 buffer of 128 units. At most 127 are copied, which
	// keeps room for the terminator, so longer text is cut short.
	String (request.value.c_str (), kCP_Utf8).copyTo16 (text, 0, 127);
	ParamValue value = 0.;
	// The controller maps the entry's display text to its normalized value, so only names it
	// recognises resolve.
	if (instance.controller ().getParamValueByString (static_cast<ParamID> (id), text, value) != kResultOk)
	{
		error = "\"Correction Mode\" has no entry " + request.value;
		return false;
	}
	change = {request.seconds, static_cast<ParamID> (id), value};
	return true;
}

} // namespace

bool resolveChanges (PluginInstance& instance, const std::vector<ChangeRequest>& requests,
                     std::vector<ParameterChange>& changes, std::string& error)
{
	for (const auto& request : requests)
	{
		ParameterChange change {};
		// Any parameter name other than "bypass", not only "mode", is resolved as the correction
		// mode.
		const bool resolved = request.parameter == "bypass" ? resolveBypass (instance, request, change, error)
		                                                    : resolveMode (instance, request, change, error);
		if (!resolved)
			return false;
		changes.push_back (change);
	}
	return true;
}

} // namespace host
