/*
 * Checks the DC offset filter engine, driven through EngineRig, against a reference recursion
 * written here from the decimal coefficient sets. Output must match bit for bit across block
 * sizes, a change of sample rate, in-place and out-of-place runs, crossfades and channel mappings.
 * Other tests measure the settled response and the decay of a constant input. The Engine tests
 * cover smaller rules: zero-length blocks, reset by channel count, resuming after bypass,
 * subnormal states, the caller's floating-point mode and empty or negative channel counts.
 */
#include "decimal_sets.h"
#include "engine_inspector.h"
#include "engine_rig.h"
#include "source/dsp/coefficient_sets.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

using State = std::array<double, 3>;

/**
 * The difference equation in transposed direct form II, written out for one
 * channel from the decimal coefficients: what the filter path must produce,
 * bit for bit. s carries the three delay values in and out.
 */
Channel referenceFilter (const Channel& x, double designRate, State& s)
{
	// The set is looked up by design rate, not by run rate, and is dereferenced unchecked, so
	// designRate must be a rate that decimalSetFor knows.
	const DecimalSet& set = *decimalSetFor (designRate);
	// The first four values are the feed-forward taps and the next three are the feedback taps,
	// giving a third-order section.
	const double b0 = set.values[0], b1 = set.values[1], b2 = set.values[2], b3 = set.values[3];
	const double a1 = set.values[4], a2 = set.values[5], a3 = set.values[6];
	Channel y (x.size ());
	for (std::size_t n = 0; n < x.size (); ++n)
	{
		// All arithmetic and the delay values stay in double. Rounding to float happens only when
		// a sample is stored.
		const double in = x[n];
		const double out = in * b0 + s[0];
		// The parentheses fix the order of the additions. Floating-point addition is not
		// associative, so any other grouping could change the last bit and break the bit-exact
		// tests.
		s[0] = (in * b1 - out * a1) + s[1];
		s[1] = (in * b2 - out * a2) + s[2];
		// The last delay has no delay after it to add, so it is only the weighted input minus the
		// weighted output.
		s[2] = in * b3 - out * a3;
		y[n] = static_cast<float> (out);
	}
	return y;
}

Channel referenceFilter (const Channel& x, double designRate)
{
	// Zero delay values mean the reference starts from rest, as a newly built engine does.
	State s {};
	return referenceFilter (x, designRate, s);
}

/** Noise with a DC offset on channel 0, a tone on channel 1, a different noise on channel 2. */
Channels testSignal (std::size_t count, int32_t channels = 2, unsigned seed = 1)
{
	// A fixed seed makes every call with the same arguments return the same signal, so two rigs or
	// a rig and the reference see identical input.
	std::mt19937 random (seed);
	std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
	Channels x (channels, Channel (count));
	// The tone is always generated at 48000 Hz, whatever rate the engine runs at, so its frequency
	// relative to the engine's rate varies between cases.
	const Channel tone = cosine (997.0, 48000.0, count, 0.7, 1)[0];
	for (std::size_t n = 0; n < count; ++n)
		for (int32_t c = 0; c < channels; ++c)
			x[c][n] = c == 1 ? tone[n] : noise (random) + (c == 0 ? 0.3f : -0.1f);
	return x;
}

struct RateMode
{
	float rate;
	int32_t mode;
};

// The list mixes rates with and without their own coefficient sets, from 8000 to 384000 Hz, each
// paired with a mode.
const RateMode kRateModes[] = {{44100.f, 0}, {48000.f, 1}, {96000.f, 2}, {8000.f, 2}, {50000.f, 0}, {384000.f, 1}};

TEST (FilterPath, MatchesTheDifferenceEquationBitForBit)
{
	const Channels input = testSignal (20000);
	for (const RateMode& rm : kRateModes)
	{
		SCOPED_TRACE (testing::Message () << "rate " << rm.rate << " mode " << rm.mode);
		// The reference is built from the set the engine should load for this rate and mode, which
		// may belong to a different rate.
		const double designRate = designRateFor (rm.rate, rm.mode);
		// Size 1 carries state across every sample, 333 leaves a ragged last block of 20000
		// samples, and 4096 is longer than most blocks.
		for (int32_t blockSize : {1, 333, 4096})
		{
			// Each block size gets a new rig so that every run starts from rest.
			EngineRig rig (rm.rate, rm.mode);
			const Channels output = rig.run (input, blockSize);
			for (int c = 0; c < 2; ++c)
				EXPECT_EQ (firstBitDifference (output[c], referenceFilter (input[c], designRate)), -1)
				        << "channel " << c << " blocks of " << blockSize;
		}
	}
}

TEST (FilterPath, ANewSetContinuesFromTheDelayValuesTheOldSetLeft)
{
	const Channels input = testSignal (6000);
	EngineRig rig (48000.f, 0);
	Channels first = rig.run (slice (input, 0, 3000));
	rig.engine.setSampleRate (96000.f); // loads the 96000 Hz set, keeps the states
	Channels second = rig.run (slice (input, 3000, 3000));

	for (int c = 0; c < 2; ++c)
	{
		State s {};
		// One State is shared by both reference runs, so the second picks up the delay values the
		// first left, as the engine should.
		const Channel expectedFirst = referenceFilter (slice (input, 0, 3000)[c], 48000, s);
		const Channel expectedSecond = referenceFilter (slice (input, 3000, 3000)[c], 96000, s);
		EXPECT_EQ (firstBitDifference (first[c], expectedFirst), -1);
		EXPECT_EQ (firstBitDifference (second[c], expectedSecond), -1);
	}
}

TEST (FilterPath, InPlaceEqualsOutOfPlaceOnBothPathsAndThroughACrossfade)
{
	const Channels input = testSignal (24000);
	for (bool bypass : {false, true})
	{
		SCOPED_TRACE (bypass ? "bypass path first" : "filter path first");
		EngineRig separate (48000.f, 1, 2, 2, bypass);
		EngineRig inPlace (48000.f, 1, 2, 2, bypass);

		Channels expected = separate.run (slice (input, 0, 4000), 256);
		// Bypass is switched between two runs, so the switch and its crossfade fall inside the
		// second run.
		separate.engine.setBypass (!bypass);
		const Channels rest = separate.run (slice (input, 4000, 20000), 256);
		for (int c = 0; c < 2; ++c)
			expected[c].insert (expected[c].end (), rest[c].begin (), rest[c].end ());

		// The in-place rig gets the same split at sample 4000 and the same switch, so only
		// in-place against out-of-place differs.
		Channels buffers = slice (input, 0, 4000);
		inPlace.runInPlace (buffers, 256);
		Channels later = slice (input, 4000, 20000);
		inPlace.engine.setBypass (!bypass);
		inPlace.runInPlace (later, 256);
		for (int c = 0; c < 2; ++c)
		{
			buffers[c].insert (buffers[c].end (), later[c].begin (), later[c].end ());
			EXPECT_EQ (firstBitDifference (buffers[c], expected[c]), -1) << "channel " << c;
		}
	}
}

// memcpy moves the bits into a float without breaking aliasing rules, so NaN payloads and signs
// survive.
float floatFromBits (uint32_t bits)
{
	float value;
	std::memcpy (&value, &bits, sizeof value);
	return value;
}

TEST (BypassPath, CopiesEveryBitPatternUnchanged)
{
	const uint32_t patterns[] = {
	        0x00000000u, 0x80000000u,             // signed zeros
	        0x7fc12345u, 0xffc00001u, 0x7fa00001u, // quiet and signalling NaNs with payloads
	        0x7f800000u, 0xff800000u,             // infinities
	        0x00000001u, 0x807fffffu,             // subnormals
	        0x3f800000u, 0x7f7fffffu, 0xbe99999au,
	};
	Channels input (2);
	for (uint32_t bits : patterns)
	{
		input[0].push_back (floatFromBits (bits));
		// Channel 1 gets each pattern with its sign bit flipped, so every pattern is seen with
		// both signs.
		input[1].push_back (floatFromBits (bits ^ 0x80000000u));
	}
	EngineRig rig (48000.f, 0, 2, 2, true);
	// Blocks of 5 over 12 samples give blocks of 5, 5 and 2.
	const Channels output = rig.run (input, 5);
	for (int c = 0; c < 2; ++c)
		EXPECT_EQ (firstBitDifference (output[c], input[c]), -1) << "channel " << c;
}

struct Mapping
{
	int32_t inputs;
	int32_t outputs;
};

TEST (ChannelMapping, OutputChannelJCarriesInputChannelJModInputs)
{
	// The cases cover fewer, equal and more inputs than outputs.
	const Mapping mappings[] = {{1, 2}, {2, 3}, {2, 1}, {2, 2}, {3, 2}};
	for (const Mapping& m : mappings)
	{
		SCOPED_TRACE (testing::Message () << m.inputs << " in, " << m.outputs << " out");
		const Channels input = testSignal (3000, m.inputs);
		EngineRig filter (48000.f, 0, m.inputs, m.outputs);
		EngineRig bypass (48000.f, 0, m.inputs, m.outputs, true);
		const Channels filtered = filter.run (input);
		const Channels copied = bypass.run (input);
		for (int32_t j = 0; j < m.outputs; ++j)
		{
			// Example: with 2 inputs and 3 outputs, output 2 carries input 2 % 2 = 0. With 1
			// input, every output carries input 0.
			const Channel& source = input[j % m.inputs];
			EXPECT_EQ (firstBitDifference (filtered[j], referenceFilter (source, 48000)), -1) << "output " << j;
			EXPECT_EQ (firstBitDifference (copied[j], source), -1) << "output " << j;
		}
		// Inputs beyond the output count still run through the filter: with 3 in and 2 out, input
		// 2 must have a nonzero first delay value.
		for (int32_t i = m.outputs; i < m.inputs; ++i)
			EXPECT_NE (Inspect::state (filter.engine, i)[0], 0.0) << "input " << i << " is filtered though not written";
	}
}

TEST (FilterPath, ConstantInputDecaysToAResidueMoreThan90DbBelowIt)
{
	const float listedRates[] = {8000.f,  11025.f, 16000.f,  22050.f,  32000.f,  44100.f,  48000.f,
	                             64000.f, 88200.f, 96000.f, 176400.f, 192000.f, 352800.f, 384000.f};
	const float level = 0.5f;
	// 0.5 × 10^(-4.5) ≈ 1.58e-5.
	const double limit = level * std::pow (10.0, -90.0 / 20.0);
	for (float rate : listedRates)
	{
		for (int32_t mode = 0; mode < 3; ++mode)
		{
			// This is 1.5 seconds at each rate; at 48000 Hz it is 72000 samples.
			const auto length = static_cast<std::size_t> (1.5 * rate);
			EngineRig rig (rate, mode, 1, 1);
			const Channel output = rig.run (constant (level, length, 1), 4096)[0];
			double peak = 0.0;
			// Only the last tenth is checked: at 48000 Hz, samples 64800 to 71999.
			for (std::size_t n = length - length / 10; n < length; ++n)
				peak = std::max (peak, std::fabs (static_cast<double> (output[n])));
			EXPECT_LT (peak, limit) << "rate " << rate << " mode " << mode;
		}
	}
}

struct ResponsePoint
{
	double frequency; // at the design rate; run at rate R a set's frequencies scale by R / design rate
	double lowestDb;
	double highestDb;
};

TEST (FilterPath, EachModeHasItsResponseAtAListedRateAndAtARateWithoutASet)
{
	// 50000 Hz has no sets of its own and runs the 44100 Hz ones: in "bass" it
	// cuts 3 dB near 13.8 Hz (12.2 Hz scaled by 50000 / 44100).
	const RateMode cases[] = {{48000.f, 0}, {96000.f, 1}, {8000.f, 2}, {50000.f, 0}, {50000.f, 1}, {50000.f, 2}};
	const ResponsePoint points[] = {
	        {20.0, -0.16, -0.14},    // pass-band edge
	        {12.2, -3.05, -2.95},    // half power
	        {6.069950, -400.0, -60.0}, // the transmission zero
	};
	for (const RateMode& c : cases)
	{
		SCOPED_TRACE (testing::Message () << "rate " << c.rate << " mode " << c.mode);
		// The scale maps each point from the design rate to the run rate. At 50000 Hz on the 44100
		// Hz sets it is about 1.134.
		const double scale = c.rate / designRateFor (c.rate, c.mode);
		for (const ResponsePoint& p : points)
		{
			const double measured = gainDbAt (c.rate, c.mode, p.frequency * scale);
			EXPECT_GE (measured, p.lowestDb) << p.frequency * scale << " Hz";
			EXPECT_LE (measured, p.highestDb) << p.frequency * scale << " Hz";
		}
		// At half the sample rate every mode must pass the signal within 1e-4 dB.
		EXPECT_NEAR (gainDbAt (c.rate, c.mode, c.rate / 2.0), 0.0, 1e-4) << "Nyquist";
	}
}

TEST (Engine, ABlockOfNoSamplesWritesNothing)
{
	EngineRig rig (48000.f, 0);
	// Running first leaves nonzero delay values, so the unchanged-state check below means
	// something.
	rig.run (testSignal (1000));
	const auto before = Inspect::state (rig.engine, 0);
	float left = 7.f, right = 8.f;
	float* outputs[] = {&left, &right};
	// Inputs and outputs point at the same two floats, and a zero count must change neither of
	// them.
	float* inputs[] = {&left, &right};
	rig.engine.process (inputs, outputs, 0);
	EXPECT_EQ (left, 7.f);
	EXPECT_EQ (right, 8.f);
	EXPECT_EQ (Inspect::state (rig.engine, 0), before);
}

TEST (Engine, SettingTheSameInputCountRestartsTheFilterFromRest)
{
	const Channels input = testSignal (4000);
	EngineRig used (48000.f, 0);
	used.run (input);
	// The count set here equals the current count, yet it must still clear the filter state.
	used.engine.setInputChannelCount (2);
	EngineRig fresh (48000.f, 0);
	const Channels afterReset = used.run (input);
	const Channels fromRest = fresh.run (input);
	for (int c = 0; c < 2; ++c)
		EXPECT_EQ (firstBitDifference (afterReset[c], fromRest[c]), -1);
}

TEST (Engine, TheFilterResumesFromItsDelayValuesAfterABypassPeriod)
{
	const Channels input = testSignal (9000);
	EngineRig withBreak (48000.f, 0);
	EngineRig straight (48000.f, 0);
	withBreak.run (slice (input, 0, 3000));
	straight.run (slice (input, 0, 3000));
	const auto statesBefore = Inspect::state (withBreak.engine, 0);

	withBreak.engine.setBypass (true);
	// Each setBypass is followed at once by applyChange. The state check below relies on the
	// bypass path running for all 3000 samples.
	withBreak.engine.applyChange ();
	withBreak.run (slice (input, 3000, 3000));
	// The bypass path must leave the delay values exactly as they were.
	EXPECT_EQ (Inspect::state (withBreak.engine, 0), statesBefore);
	withBreak.engine.setBypass (false);
	withBreak.engine.applyChange ();

	const Channels resumed = withBreak.run (slice (input, 6000, 3000));
	const Channels continued = straight.run (slice (input, 6000, 3000));
	for (int c = 0; c < 2; ++c)
		EXPECT_EQ (firstBitDifference (resumed[c], continued[c]), -1);
}

TEST (Engine, NoFilterStateIsSubnormalAfterLongSilenceThatFollowedASignal)
{
	for (int32_t mode = 0; mode < 3; ++mode)
	{
		EngineRig rig (48000.f, mode);
		// One second of a full-scale tone, then 60 seconds of silence, gives the decaying state
		// time to reach the subnormal range.
		rig.run (cosine (440.0, 48000.0, 48000, 1.0));
		const Channels silence = constant (0.f, 48000);
		for (int second = 0; second < 60; ++second)
			rig.run (silence);
		for (int32_t c = 0; c < 2; ++c)
			for (double s : Inspect::state (rig.engine, c))
				EXPECT_NE (std::fpclassify (s), FP_SUBNORMAL) << "mode " << mode << " channel " << c << ": " << s;
	}
}

TEST (Engine, TheCallersFloatingPointModeIsRestoredAfterABlock)
{
	EngineRig rig (48000.f, 0);
	rig.run (testSignal (512));
	// volatile keeps the division out of compile-time folding, so it runs under the floating-point
	// mode left after the block.
	volatile double smallestNormal = std::numeric_limits<double>::min ();
	volatile double half = smallestNormal / 2.0;
	// If flush-to-zero were still on, half would come out as 0.
	EXPECT_NE (half, 0.0) << "subnormal results must not stay flushed after the block";
	EXPECT_EQ (std::fpclassify (half), FP_SUBNORMAL);
}

TEST (Engine, WithNoInputChannelsEveryOutputChannelCarriesSilence)
{
	for (bool bypass : {false, true})
	{
		EngineRig rig (48000.f, 0, 0, 2, bypass);
		// The outputs are filled with 9 beforehand, so any sample left unwritten shows up.
		Channels output (2, Channel (600, 9.f));
		float* outputs[] = {output[0].data (), output[1].data ()};
		rig.engine.process (nullptr, outputs, 600);
		for (const Channel& c : output)
			for (float v : c)
				ASSERT_EQ (bitsOf (v), 0u) << (bypass ? "bypass" : "filter");
	}
}

TEST (Engine, NegativeChannelCountsCountAsZero)
{
	EngineRig rig (48000.f, 0);
	rig.engine.setInputChannelCount (-2);
	rig.engine.setOutputChannelCount (-1);
	EXPECT_EQ (Inspect::inputChannels (rig.engine), 0);
	EXPECT_EQ (Inspect::outputChannels (rig.engine), 0);
	// With both counts at zero, neither null pointer is dereferenced over the 512 samples.
	rig.engine.process (nullptr, nullptr, 512); // writes nothing, reads nothing
}

} // namespace
