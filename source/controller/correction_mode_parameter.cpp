/*
 * Gives the list parameter the processor's mode choice: toString names the entry that toPlain
 * picks, and toPlain runs the clamped value through ParameterDefaults' rule instead of the list's
 * thirds.
 */
#include "correction_mode_parameter.h"

#include "source/processor/parameter_defaults.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace MyCompanyName {

void CorrectionModeParameter::toString (ParamValue valueNormalized, String128 string) const
{
	const auto index = static_cast<std::size_t> (toPlain (valueNormalized));
	// An index past the list, or one with a null entry, leaves an empty text rather than reading
	// outside the list.
	if (index < strings.size () && strings[index])
		UString (string, str16BufferSize (String128)).assign (strings[index]);
	else
		string[0] = 0;
}

ParamValue CorrectionModeParameter::toPlain (ParamValue valueNormalized) const
{
	const ParamValue inRange =
	    std::isnan (valueNormalized) ? info.defaultNormalizedValue : std::clamp (valueNormalized, 0., 1.);
	// The processor's own conversion: the value rounded to float, then its mode rule.
	const ParameterDefaults processorRule;
	return processorRule.toPlain (static_cast<float> (inRange));
}

} // namespace MyCompanyName
