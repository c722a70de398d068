#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <cstdint>

/** Parameter IDs shared by the processor, the controller and the MIDI mapping. */
enum ParameterId : Steinberg::Vst::ParamID
{
	kBypassId = 0,         ///< "Bypass": toggle, on above 0.5
	kCorrectionModeId = 1, ///< "Correction Mode": list "bass", "medium", "fast"
};

/** Correction mode as a plain index; normalized = index / 2. */
enum CorrectionMode : int32_t
{
	kBass = 0,
	kMedium = 1,
	kFast = 2,
};
