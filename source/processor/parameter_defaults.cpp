/*
 * Holds the parameter defaults (bypass off, mode index 0, highest index 2) and converts the
 * correction mode between plain index and normalized value by dividing or multiplying by modeMax.
 */
#include "parameter_defaults.h"

#include <cstdint>

ParameterDefaults::ParameterDefaults () : bypassDefault (false), modeDefault (0.f), modeMax (2.f) {}

ParameterDefaults::~ParameterDefaults () = default;

float ParameterDefaults::toNormalized (float plain) const
{
	return plain / modeMax;
}

float ParameterDefaults::toPlain (float normalized) const
{
	const float product = normalized * modeMax;
	// Adding 0.5 before truncation rounds to the nearest index for non-negative sums, e.g. 0.7 * 2
	// + 0.5 = 1.9 gives 1 and 0.75 * 2 + 0.5 = 2.0 gives 2.
	const float sum = product + 0.5f;
	// -2^31 and 2^31 are exact floats; anything outside [-2^31, 2^31) or NaN fails.
	const bool fits = sum >= -2147483648.0f && sum < 2147483648.0f;
	return fits ? static_cast<float> (static_cast<int32_t> (sum)) : kNoModeIndex;
}
