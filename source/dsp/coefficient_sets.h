#pragma once

#include <cstdint>

/**
 * One third-order high-pass: H(z) = (b0 + b1 z^-1 + b2 z^-2 + b3 z^-3)
 *                                  / (a0 + a1 z^-1 + a2 z^-2 + a3 z^-3), a0 = 1.
 */
struct CoefficientSet
{
	double b0, b1, b2, b3;
	double a0, a1, a2, a3;
};

/**
 * Design rate in Hz of the set that a correction mode (0 bass, 1 medium,
 * 2 fast) uses at a sample rate: the rate truncated toward zero to int32 if it
 * is one of the rates with sets of their own (8000, 11025, 16000, 22050, 32000,
 * 48000, 64000, 88200, 96000, 176400, 192000, 352800, 384000), else 44100 --
 * also for a rate that is not finite or does not fit in int32 -- divided by
 * 2^mode. mode must lie in 0..2.
 */
double designRateFor (float sampleRate, int32_t mode);

/**
 * The constant set designed for designRate Hz (one of the 20 design rates
 * from 2000 to 384000 Hz). Returns false, leaving set untouched, for any
 * other rate.
 */
bool findCoefficientSet (double designRate, CoefficientSet& set);
