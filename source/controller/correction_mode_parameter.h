#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace MyCompanyName {

/**
 * "Correction Mode": the list "bass", "medium", "fast" whose texts and plain
 * values name the mode that the processor runs for a normalized value v,
 * that is (float (v) * 2 + 0.5) truncated in single precision, rather than the
 * list's equal thirds. A value outside [0, 1] counts as the nearer end and a
 * value that is not a number as the default 0.0, so every value names an
 * entry. Plain to normalized stays index / 2. Main thread.
 */
class CorrectionModeParameter : public Steinberg::Vst::StringListParameter
{
public:
	using StringListParameter::StringListParameter;

	/** The entry of the mode for the value; empty while that entry is missing. */
	void toString (Steinberg::Vst::ParamValue valueNormalized, Steinberg::Vst::String128 string) const override;
	/** The mode index 0, 1 or 2 for the value. */
	Steinberg::Vst::ParamValue toPlain (Steinberg::Vst::ParamValue valueNormalized) const override;
};

} // namespace MyCompanyName
