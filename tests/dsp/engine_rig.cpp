/*
 * Builds and drives DcOffsetFilter engines for the DSP tests and supplies signal helpers.
 * EngineRig configures an engine once, and run and runInPlace cut channel buffers into blocks and
 * call process for each. cosine, constant and slice make inputs, and rms and gainDbAt measure
 * level. bitsOf and firstBitDifference compare samples by exact bit pattern.
 */
#include "engine_rig.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// applyChange settles rate, bypass and mode before any audio, so a new rig starts idle with its
// set loaded instead of cross-fading into it. The channel counts are set afterwards.
EngineRig::EngineRig (float rate, int32_t mode, int32_t inputs, int32_t outputs, bool bypass)
: outputCount (outputs)
{
	engine.setSampleRate (rate);
	engine.setBypass (bypass);
	engine.setMode (mode);
	engine.applyChange ();
	engine.setInputChannelCount (inputs);
	engine.setOutputChannelCount (outputs);
}

Channels EngineRig::run (const Channels& input, int32_t blockSize)
{
	// The length comes from channel 0, and every input channel is read up to that length.
	const std::size_t length = input.empty () ? 0 : input[0].size ();
	Channels output (outputCount, Channel (length));
	std::vector<float*> in (input.size ()), out (output.size ());
	// An empty input still runs one block of no samples.
	for (std::size_t start = 0, blocks = 0; start < length || blocks == 0; start += blockSize, ++blocks)
	{
		// The last block may be shorter: 1000 samples in blocks of 512 give blocks of 512 and 488.
		// An empty input gives one block of 0.
		const auto count = static_cast<int32_t> (std::min<std::size_t> (blockSize, length - start));
		for (std::size_t i = 0; i < in.size (); ++i)
			in[i] = const_cast<float*> (input[i].data ()) + start;
		for (std::size_t j = 0; j < out.size (); ++j)
			out[j] = output[j].data () + start;
		engine.process (in.data (), out.data (), count);
	}
	return output;
}

void EngineRig::runInPlace (Channels& buffers, int32_t blockSize)
{
	const std::size_t length = buffers.empty () ? 0 : buffers[0].size ();
	std::vector<float*> io (buffers.size ());
	// Unlike run, empty buffers process no block at all. Input and output pointers are the same,
	// so processing happens in place.
	for (std::size_t start = 0; start < length; start += blockSize)
	{
		const auto count = static_cast<int32_t> (std::min<std::size_t> (blockSize, length - start));
		for (std::size_t i = 0; i < io.size (); ++i)
			io[i] = buffers[i].data () + start;
		engine.process (io.data (), io.data (), count);
	}
}

Channels cosine (double frequency, double rate, std::size_t count, double amplitude, int32_t channels)
{
	const double pi = std::acos (-1.0);
	Channel x (count);
	for (std::size_t n = 0; n < count; ++n)
		x[n] = static_cast<float> (amplitude * std::cos (2.0 * pi * frequency * static_cast<double> (n) / rate));
	// Every channel gets the same signal.
	return Channels (channels, x);
}

Channels constant (float value, std::size_t count, int32_t channels)
{
	return Channels (channels, Channel (count, value));
}

Channels slice (const Channels& x, std::size_t from, std::size_t count)
{
	Channels part;
	for (const Channel& c : x)
		part.emplace_back (c.begin () + from, c.begin () + from + count);
	return part;
}

double rms (const Channel& x, std::size_t from, std::size_t count)
{
	double sum = 0.0;
	for (std::size_t n = from; n < from + count; ++n)
		sum += static_cast<double> (x[n]) * x[n];
	return std::sqrt (sum / static_cast<double> (count));
}

double gainDbAt (float rate, int32_t mode, double frequency)
{
	const auto settle = static_cast<std::size_t> (rate); // 1 s: the slowest pole decays by e^-31
	// Covers about two seconds of whole periods: round(2f) periods of rate/f samples each. For
	// example, 10 Hz at 48000 gives 20 periods of 4800 samples, a 96000-sample window. Very low
	// frequencies get at least one period.
	const double periods = std::max (1.0, std::round (2.0 * frequency));
	const auto window = static_cast<std::size_t> (std::round (periods * rate / frequency));
	EngineRig rig (rate, mode, 1, 1);
	const Channels input = cosine (frequency, rate, settle + window, 0.5, 1);
	const Channels output = rig.run (input);
	// The output-to-input level ratio over the same window after settling, in dB.
	return 20.0 * std::log10 (rms (output[0], settle, window) / rms (input[0], settle, window));
}

uint32_t bitsOf (float value)
{
	uint32_t bits;
	// memcpy reads the float's bits without breaking aliasing rules, so -0.0 and different NaNs
	// compare as different.
	std::memcpy (&bits, &value, sizeof bits);
	return bits;
}

uint64_t bitsOf (double value)
{
	uint64_t bits;
	std::memcpy (&bits, &value, sizeof bits);
	return bits;
}

long firstBitDifference (const Channel& x, const Channel& y)
{
	for (std::size_t n = 0; n < x.size (); ++n)
		if (bitsOf (x[n]) != bitsOf (y[n]))
			return static_cast<long> (n);
	// Returns -1 only when both lengths match and every bit matches. Otherwise it returns the
	// first mismatching index, or x's length when the samples of x all match but the lengths
	// differ.
	return x.size () == y.size () ? -1 : static_cast<long> (x.size ());
}
