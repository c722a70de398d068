// The engine's block run on stereo blocks at 48000 Hz, each case beside a
// reference in the same run: the same difference equation (or copy, or gain
// ramp) as a plain loop over one channel buffer at a time, no operation
// pointer. Plus a block after 60 s of silence that followed a full-scale
// signal, beside a block with signal.

#include "ratio_report.h"
#include "source/dsp/coefficient_sets.h"
#include "source/dsp/dc_offset_filter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Every case runs at this rate, and the reference coefficients and the ramp factor derive from it;
// toneThenSilence writes 48000 as a literal, so the two must change together.
constexpr float kRate = 48000.f;
constexpr int kChannels = 2;
// Each size becomes one argument of the swept benchmarks, which names them e.g.
// "EngineFilter/512". ratiosDeclared builds its names from the same array, so every declared pair
// names a run that exists.
const int kBlockSizes[] = {64, 512, 4096};

/** Stereo input and output buffers of one block. */
struct StereoBlock
{
	// The fixed seed gives every block of one size and amplitude the same samples, so an engine
	// case and its reference see identical input. The added 0.25 * amplitude is a DC offset:
	// amplitude 0.5 puts samples in [-0.375, 0.625).
	explicit StereoBlock (int frames, float amplitude = 0.5f)
	: input (kChannels, std::vector<float> (frames)), output (kChannels, std::vector<float> (frames))
	{
		std::mt19937 random (7);
		std::uniform_real_distribution<float> noise (-amplitude, amplitude);
		for (auto& channel : input)
			for (float& x : channel)
				x = noise (random) + 0.25f * amplitude;
		// in and out are the float** form that process takes; they point into input and output,
		// which are not resized after this.
		for (int c = 0; c < kChannels; ++c)
		{
			in[c] = input[c].data ();
			out[c] = output[c].data ();
		}
	}

	// Only the input is overwritten; output keeps whatever the last block left there.
	void fill (float value)
	{
		for (auto& channel : input)
			for (float& x : channel)
				x = value;
	}

	std::vector<std::vector<float>> input, output;
	float* in[kChannels];
	float* out[kChannels];
};

/** The difference equation, one channel buffer at a time. */
struct ReferenceFilter
{
	ReferenceFilter ()
	{
		// Coefficients come from the same lookup at kRate with 0 as the second argument, matching
		// the mode 0 that prepare sets on the engine.
		CoefficientSet set {};
		findCoefficientSet (designRateFor (kRate, 0), set);
		b0 = set.b0, b1 = set.b1, b2 = set.b2, b3 = set.b3;
		a1 = set.a1, a2 = set.a2, a3 = set.a3;
	}

	void process (float** inputs, float** outputs, int frames)
	{
		for (int c = 0; c < kChannels; ++c)
		{
			const float* x = inputs[c];
			float* y = outputs[c];
			// Three delay values per channel, run in double and written back after the loop, so
			// each block continues from the last one instead of starting from zero.
			double s1 = state[c][0], s2 = state[c][1], s3 = state[c][2];
			for (int k = 0; k < frames; ++k)
			{
				const double in = x[k];
				const double out = (in * b0) + s1;
				s1 = ((in * b1) - (out * a1)) + s2;
				s2 = ((in * b2) - (out * a2)) + s3;
				s3 = (in * b3) - (out * a3);
				y[k] = static_cast<float> (out);
			}
			state[c][0] = s1, state[c][1] = s2, state[c][2] = s3;
		}
	}

	double b0, b1, b2, b3, a1, a2, a3;
	double state[kChannels][3] = {};
};

/** The fade-out's gain ramp, one channel buffer at a time; restarts at the floor. */
struct ReferenceRamp
{
	void process (float** outputs, int frames)
	{
		float g = gain;
		for (int c = 0; c < kChannels; ++c)
		{
			// g restarts at gain for each channel, so both channels get the same ramp, and the
			// value kept after the loop is the last channel's.
			g = gain;
			float* y = outputs[c];
			for (int k = 0; k < frames; ++k)
			{
				const float next = factor * g;
				g = next > floor ? next : floor;
				y[k] = g * y[k];
			}
		}
		// Once the ramp reaches the floor it restarts at 1.0. At 512 frames one block multiplies
		// by about 0.23, so gain goes 0.23, 0.052, 0.012, 0.0028, then clamps to 0.001 and resets
		// on the fifth block. At 4096 frames every block ends at the floor and resets.
		gain = g > floor ? g : 1.0f;
	}

	float gain = 1.0f;
	float floor = 0.001f;
	// Per-frame factor that reaches 0.001 after 48000 / 20 = 2400 frames, i.e. 50 ms.
	float factor = powf (0.001f, 20.0f / kRate);
};

void prepare (DcOffsetFilter& engine, bool bypass)
{
	engine.setSampleRate (kRate);
	engine.setBypass (bypass);
	engine.setMode (0);
	engine.applyChange ();
	engine.setInputChannelCount (kChannels);
	engine.setOutputChannelCount (kChannels);
}

void countFrames (benchmark::State& state, int frames)
{
	state.counters["ns/frame"] = benchmark::Counter (
	        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void EngineFilter (benchmark::State& state)
{
	const int frames = static_cast<int> (state.range (0));
	StereoBlock block (frames);
	DcOffsetFilter engine;
	prepare (engine, false);
	for (auto _ : state)
	{
		engine.process (block.in, block.out, frames);
		// Keeps the compiler from dropping or merging the output writes across iterations.
		benchmark::ClobberMemory ();
	}
	countFrames (state, frames);
}

void ReferenceFilterLoop (benchmark::State& state)
{
	const int frames = static_cast<int> (state.range (0));
	StereoBlock block (frames);
	ReferenceFilter filter;
	for (auto _ : state)
	{
		filter.process (block.in, block.out, frames);
		benchmark::ClobberMemory ();
	}
	countFrames (state, frames);
}

void EngineBypass (benchmark::State& state)
{
	const int frames = static_cast<int> (state.range (0));
	StereoBlock block (frames);
	DcOffsetFilter engine;
	prepare (engine, true);
	for (auto _ : state)
	{
		engine.process (block.in, block.out, frames);
		benchmark::ClobberMemory ();
	}
	countFrames (state, frames);
}

void ReferenceCopyLoop (benchmark::State& state)
{
	const int frames = static_cast<int> (state.range (0));
	StereoBlock block (frames);
	for (auto _ : state)
	{
		for (int c = 0; c < kChannels; ++c)
			for (int k = 0; k < frames; ++k)
				block.out[c][k] = block.in[c][k];
		benchmark::ClobberMemory ();
	}
	countFrames (state, frames);
}

void EngineCrossfade (benchmark::State& state)
{
	const int frames = static_cast<int> (state.range (0));
	StereoBlock block (frames);
	DcOffsetFilter engine;
	prepare (engine, false);
	for (auto _ : state)
	{
		// A change every block keeps a crossfade running, switch included.
		engine.setBypass (false);
		engine.process (block.in, block.out, frames);
		benchmark::ClobberMemory ();
	}
	countFrames (state, frames);
}

void ReferenceFilterAndRamp (benchmark::State& state)
{
	const int frames = static_cast<int> (state.range (0));
	StereoBlock block (frames);
	ReferenceFilter filter;
	ReferenceRamp ramp;
	for (auto _ : state)
	{
		filter.process (block.in, block.out, frames);
		// The ramp works in place on the filter's output, as the reference for a crossfade that
		// runs every block.
		ramp.process (block.out, frames);
		benchmark::ClobberMemory ();
	}
	countFrames (state, frames);
}

constexpr int kSilenceBlock = 512;

/** Runs one second of a full-scale tone, then 60 s of digital silence. */
template <typename Run>
void toneThenSilence (Run&& run)
{
	StereoBlock tone (kSilenceBlock);
	const double pi = std::acos (-1.0);
	// Integer division gives 93 blocks, 47616 frames, a little under one second. The sine's phase
	// runs on across blocks through s * kSilenceBlock + k.
	for (int s = 0; s < 48000 / kSilenceBlock; ++s)
	{
		for (int k = 0; k < kSilenceBlock; ++k)
			tone.input[0][k] = tone.input[1][k] =
			        static_cast<float> (std::sin (2.0 * pi * 440.0 * (s * kSilenceBlock + k) / kRate));
		run (tone);
	}
	StereoBlock silence (kSilenceBlock);
	silence.fill (0.f);
	// 60 * 48000 / 512 = 5625 blocks, exactly 2,880,000 frames of zeros.
	for (int s = 0; s < 60 * 48000 / kSilenceBlock; ++s)
		run (silence);
}

void EngineAfterSilence (benchmark::State& state)
{
	DcOffsetFilter engine;
	prepare (engine, false);
	// The warm-up runs before the timed loop, so only blocks processed from the state left after
	// the silence are timed.
	toneThenSilence ([&] (StereoBlock& b) { engine.process (b.in, b.out, kSilenceBlock); });
	StereoBlock silence (kSilenceBlock);
	silence.fill (0.f);
	for (auto _ : state)
	{
		engine.process (silence.in, silence.out, kSilenceBlock);
		benchmark::ClobberMemory ();
	}
	countFrames (state, kSilenceBlock);
}

void EngineWithSignal (benchmark::State& state)
{
	DcOffsetFilter engine;
	prepare (engine, false);
	// Amplitude 1.0 puts samples in [-0.75, 1.25); this is the signal case the silent block is
	// compared with.
	StereoBlock block (kSilenceBlock, 1.0f);
	for (auto _ : state)
	{
		engine.process (block.in, block.out, kSilenceBlock);
		benchmark::ClobberMemory ();
	}
	countFrames (state, kSilenceBlock);
}

// The reference loop does not flush subnormals: this pair shows what the
// engine would pay without its guard.
void ReferenceAfterSilence (benchmark::State& state)
{
	ReferenceFilter filter;
	toneThenSilence ([&] (StereoBlock& b) { filter.process (b.in, b.out, kSilenceBlock); });
	StereoBlock silence (kSilenceBlock);
	silence.fill (0.f);
	for (auto _ : state)
	{
		filter.process (silence.in, silence.out, kSilenceBlock);
		benchmark::ClobberMemory ();
	}
	countFrames (state, kSilenceBlock);
}

void ReferenceWithSignal (benchmark::State& state)
{
	ReferenceFilter filter;
	StereoBlock block (kSilenceBlock, 1.0f);
	for (auto _ : state)
	{
		filter.process (block.in, block.out, kSilenceBlock);
		benchmark::ClobberMemory ();
	}
	countFrames (state, kSilenceBlock);
}

void blockSizes (benchmark::internal::Benchmark* b)
{
	for (int frames : kBlockSizes)
		b->Arg (frames);
}

BENCHMARK (EngineFilter)->Apply (blockSizes);
BENCHMARK (ReferenceFilterLoop)->Apply (blockSizes);
BENCHMARK (EngineBypass)->Apply (blockSizes);
BENCHMARK (ReferenceCopyLoop)->Apply (blockSizes);
BENCHMARK (EngineCrossfade)->Apply (blockSizes);
BENCHMARK (ReferenceFilterAndRamp)->Apply (blockSizes);
BENCHMARK (EngineAfterSilence);
BENCHMARK (EngineWithSignal);
BENCHMARK (ReferenceAfterSilence);
BENCHMARK (ReferenceWithSignal);

// Runs during static initialisation, before main starts the benchmarks. A target of 0.0 only
// prints the ratio, so of these pairs only the filter (1.3) and the silence pair (1.5) can be
// marked over.
const bool ratiosDeclared = [] {
	for (int frames : kBlockSizes)
	{
		const std::string size = "/" + std::to_string (frames);
		declareRatio ("EngineFilter" + size, "ReferenceFilterLoop" + size, 1.3);
		declareRatio ("EngineBypass" + size, "ReferenceCopyLoop" + size, 0.0);
		declareRatio ("EngineCrossfade" + size, "ReferenceFilterAndRamp" + size, 0.0);
	}
	declareRatio ("EngineAfterSilence", "EngineWithSignal", 1.5);
	declareRatio ("ReferenceAfterSilence", "ReferenceWithSignal", 0.0);
	return true;
}();

} // namespace
