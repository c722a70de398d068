#pragma once

#include "pluginterfaces/base/ibstream.h"

/**
 * The processor's state as the host stores it with a project: 8 bytes, a
 * signed 32-bit bypass flag then the float32 normalized "Correction Mode",
 * both little-endian, nothing after them. The processor writes and reads it;
 * the controller reads the same bytes to mirror them into its parameters.
 * Main thread.
 */
struct ProcessorState
{
	Steinberg::int32 bypass = 0;
	float modeNormalized = 0.f;
};

/** Reads 8 bytes at the stream's position; false, with state untouched, when fewer arrive. */
bool readProcessorState (Steinberg::IBStream& stream, ProcessorState& state);

/** Writes the 8 bytes, one write per value; false when the stream refuses a write or reports fewer bytes. */
bool writeProcessorState (Steinberg::IBStream& stream, const ProcessorState& state);
