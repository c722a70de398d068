#pragma once

#include "source/dsp/dc_offset_filter.h"

#include <cstdint>
#include <vector>

using Channel = std::vector<float>;
using Channels = std::vector<Channel>;

/**
 * An engine prepared as the processor prepares it: sample rate, bypass and
 * mode applied at once, then the channel counts.
 */
struct EngineRig
{
	EngineRig (float rate, int32_t mode, int32_t inputs = 2, int32_t outputs = 2, bool bypass = false);

	/** Runs input (one vector per input channel) in blocks, out of place; returns the outputs. */
	Channels run (const Channels& input, int32_t blockSize = 512);
	/** Runs buffers in blocks in place (as many input as output channels). */
	void runInPlace (Channels& buffers, int32_t blockSize = 512);

	DcOffsetFilter engine;
	int32_t outputCount;
};

/** count samples of amplitude * cos(2 pi frequency n / rate), on each of channels channels. */
Channels cosine (double frequency, double rate, std::size_t count, double amplitude, int32_t channels = 2);
/** count samples of value on each of channels channels. */
Channels constant (float value, std::size_t count, int32_t channels = 2);
/** Samples [from, from + count) of every channel. */
Channels slice (const Channels& x, std::size_t from, std::size_t count);
/** Root mean square of x[from, from + count). */
double rms (const Channel& x, std::size_t from, std::size_t count);

/** The IEEE-754 bit patterns, for bit-exact comparisons. */
uint32_t bitsOf (float value);
uint64_t bitsOf (double value);
/** Index of the first sample whose bits differ between x and y (of one length), or -1. */
long firstBitDifference (const Channel& x, const Channel& y);

/**
 * The measuring helper: the engine's steady-state gain in dB at frequency (Hz),
 * for a sample rate and a mode, measured as the ratio of output to input RMS
 * over whole periods after the filter has settled.
 */
double gainDbAt (float rate, int32_t mode, double frequency);
