/*
 * Gives the tests static getters over DcOffsetFilter's internal fields. With them the tests check
 * channel counts, loaded coefficient arrays, per-channel state, the active path and the crossfade
 * state without changing the engine. reloadPath forwards to the engine's own method.
 */
#pragma once

#include "source/dsp/dc_offset_filter.h"

#include <array>

/** Read access to the engine's fields for the tests. */
struct DcOffsetFilterInspector
{
	static int32_t inputChannels (const DcOffsetFilter& e) { return e.inputChannels; }
	static int32_t outputChannels (const DcOffsetFilter& e) { return e.outputChannels; }
	static bool bypass (const DcOffsetFilter& e) { return e.bypass; }
	static int32_t mode (const DcOffsetFilter& e) { return e.mode; }
	static const double* a (const DcOffsetFilter& e) { return e.a; }
	static const double* b (const DcOffsetFilter& e) { return e.b; }
	/* Copies one channel's three state values. The states must exist and channel must be within
	   the count they were built for. */
	static std::array<double, 3> state (const DcOffsetFilter& e, int32_t channel)
	{
		const double* s = e.state[channel];
		return {s[0], s[1], s[2]};
	}
	/* Both per-channel arrays must be present for the engine to count as having channel states. */
	static bool hasChannelStates (const DcOffsetFilter& e) { return e.state != nullptr && e.lastOutput != nullptr; }
	/* The active path is told by comparing column with the address of bypassColumn or
	   filterColumn. */
	static bool onBypassPath (const DcOffsetFilter& e) { return e.column == &DcOffsetFilter::bypassColumn; }
	static bool onFilterPath (const DcOffsetFilter& e) { return e.column == &DcOffsetFilter::filterColumn; }
	static float gain (const DcOffsetFilter& e) { return e.gain; }
	static float rampFactor (const DcOffsetFilter& e) { return e.rampFactor; }
	static bool fadingOut (const DcOffsetFilter& e) { return e.fadingOut; }
	static bool changePending (const DcOffsetFilter& e) { return e.changePending; }
	static void reloadPath (DcOffsetFilter& e) { e.reloadPath (); }
};

using Inspect = DcOffsetFilterInspector;
