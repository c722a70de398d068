#pragma once

#include "pluginterfaces/base/funknown.h"

// The class IDs of the processor and the controller, shared by the processor,
// the controller and the module entry; it lives with the processor, the lowest
// of the three, so that none of them includes from a layer above it.
// Each unit that includes this holds its own constant copy of both IDs
// (internal linkage), built at module load before any entry point runs.
static const Steinberg::FUID VellProcessorClassId (0x42D54E8E, 0x648DBA66, 0xC96B3F25, 0x03905188);
static const Steinberg::FUID VellControllerClassId (0xACEFA317, 0x20E731B4, 0x149C695D, 0xCAABADE7);
