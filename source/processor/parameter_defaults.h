#pragma once

/** What ParameterDefaults::toPlain answers for a value that has no int32 mode index. */
constexpr float kNoModeIndex = -2147483648.0f;

/**
 * Defaults of the two parameters and the correction mode's conversion between
 * its plain index and its normalized value, in single precision.
 * Immutable after construction: any thread may call the conversions.
 */
struct ParameterDefaults
{
	ParameterDefaults ();
	~ParameterDefaults ();

	/** plain / modeMax, one float division, no clamping. */
	float toNormalized (float plain) const;
	/**
	 * The mode index for a normalized value, as a float holding a whole number:
	 * (normalized * modeMax + 0.5) truncated toward zero; a sum that is not a
	 * number or lies outside the int32 range gives kNoModeIndex.
	 */
	float toPlain (float normalized) const;

	bool bypassDefault;
	float modeDefault;
	float modeMax;
};
