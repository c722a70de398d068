// Runs 1 s of 48 kHz stereo -- a 440 Hz sine at 0.5 plus a DC offset of
// 0.25 -- through the DC offset filter engine in each correction mode and
// prints DC and RMS per channel before and after.

#include "source/dsp/dc_offset_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr float kRate = 48000.f;
constexpr int kFrames = 48000;      // 1 s
// 24000 × 440 / 48000 = 220, so the measured half-second holds whole sine periods whose mean is
// zero, and the printed DC is only what the filter leaves of the offset.
constexpr int kSettleFrames = 24000; // 0.5 s; the rest is 220 whole periods of 440 Hz
// 48000 / 512 = 93.75, so the last block holds only 384 frames.
constexpr int kBlock = 512;
constexpr int kChannels = 2;
const char* const kModeNames[] = {"bass", "medium", "fast"};
const char* const kChannelNames[] = {"left", "right"};

using Signal = std::vector<std::vector<float>>;

Signal demoSignal ()
{
	const double pi = std::acos (-1.0);
	Signal x (kChannels, std::vector<float> (kFrames));
	for (int n = 0; n < kFrames; ++n)
		x[0][n] = x[1][n] = static_cast<float> (0.5 * std::sin (2.0 * pi * 440.0 * n / kRate) + 0.25);
	return x;
}

Signal runThroughEngine (const Signal& input, int mode)
{
	// A new engine for each mode, so no filter state carries over from the previous run. The
	// settings come before applyChange, and the channel counts are set before the first process
	// call.
	DcOffsetFilter engine;
	engine.setSampleRate (kRate);
	engine.setBypass (false);
	engine.setMode (mode);
	engine.applyChange ();
	engine.setInputChannelCount (kChannels);
	engine.setOutputChannelCount (kChannels);

	Signal output (kChannels, std::vector<float> (kFrames));
	for (int start = 0; start < kFrames; start += kBlock)
	{
		// Clips the final block to the frames remaining.
		const int count = std::min (kBlock, kFrames - start);
		float* in[kChannels];
		float* out[kChannels];
		for (int c = 0; c < kChannels; ++c)
		{
			// process takes non-const channel pointers, hence the cast on the input.
			in[c] = const_cast<float*> (input[c].data ()) + start;
			out[c] = output[c].data () + start;
		}
		engine.process (in, out, count);
	}
	return output;
}

double mean (const std::vector<float>& x, int from)
{
	double sum = 0.0;
	for (int n = from; n < kFrames; ++n)
		sum += x[n];
	return sum / (kFrames - from);
}

double rms (const std::vector<float>& x, int from)
{
	double sum = 0.0;
	for (int n = from; n < kFrames; ++n)
		sum += static_cast<double> (x[n]) * x[n];
	return std::sqrt (sum / (kFrames - from));
}

} // namespace

int main ()
{
	const Signal input = demoSignal ();
	std::printf ("Quorvel 2 engine demo: 1 s of 48000 Hz stereo, a 440 Hz sine at 0.5 plus a DC offset of 0.25.\n");
	std::printf ("\"before\" is the whole input second. \"after\" is measured over the last 0.5 s only:\n"
	             "the first 0.5 s is skipped while the filter settles.\n\n");
	std::printf ("%-12s %-6s %12s %11s %12s %11s\n", "mode", "chan", "DC before", "RMS before", "DC after",
	             "RMS after");
	for (int mode = 0; mode < 3; ++mode)
	{
		const Signal output = runThroughEngine (input, mode);
		// DC after is printed in exponent form because it is expected to be close to zero.
		for (int c = 0; c < kChannels; ++c)
			std::printf ("%d %-10s %-6s %12.6f %11.6f %12.2e %11.6f\n", mode, kModeNames[mode], kChannelNames[c],
			             mean (input[c], 0), rms (input[c], 0), mean (output[c], kSettleFrames),
			             rms (output[c], kSettleFrames));
	}
	return 0;
}
