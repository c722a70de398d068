/*
 * Measures the engine's crossfade between coefficient sets and paths. GainProbe feeds a constant
 * 1.0 through a bypassed engine, so each output sample equals the gain at that moment, and the
 * inspector tells which set is loaded and whether a change is pending. A fade-out multiplies the
 * gain by rampFactor each sample down to kFloor. The set or path switches at the end of the block
 * in which the floor is reached, and a fade-in brings the gain back to 1.0. The tests follow this
 * at 48 kHz and with changes mid-fade, applyChange, empty blocks, odd sample rates and repeated
 * parameter values.
 */
#include "engine_inspector.h"
#include "engine_rig.h"
#include "source/dsp/coefficient_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

/**
 * A bypassed engine fed with 1.0 on one input and two outputs: both outputs
 * show the crossfade gain sample by sample. Mode changes still switch the
 * coefficient set at the floor.
 */
struct GainProbe
{
	// Mode 0, one input, two outputs and bypass on: the path stays put while mode changes still
	// cross-fade.
	explicit GainProbe (float rate) : rig (rate, 0, 1, 2, true) {}

	/** One block of numSamples. */
	Channel block (int32_t numSamples) { return run (numSamples, numSamples); }

	/** numSamples in blocks of blockSize. */
	Channel run (std::size_t numSamples, int32_t blockSize)
	{
		// One channel of numSamples ones, so each output sample is the gain alone.
		const Channels out = rig.run (constant (1.f, numSamples, 1), blockSize);
		EXPECT_EQ (firstBitDifference (out[0], out[1]), -1) << "both outputs carry the same gain";
		return out[0];
	}

	bool usesSetFor (double designRate) const
	{
		CoefficientSet set {};
		// Compares b0 and a3 of the loaded arrays with the stored set; a design rate without a set
		// counts as not in use.
		return findCoefficientSet (designRate, set) && Inspect::b (rig.engine)[0] == set.b0 &&
		       Inspect::a (rig.engine)[3] == set.a3;
	}

	// Idle means no pending change with fadingOut still set, the state the engine rests in between
	// crossfades.
	bool idle () const { return !Inspect::changePending (rig.engine) && Inspect::fadingOut (rig.engine); }

	EngineRig rig;
};

bool allEqual (const Channel& x, float value)
{
	for (float v : x)
		if (v != value)
			return false;
	return true;
}

// The gain a fade-out ends at, equal to the 0.001 that defines rampFactor.
constexpr float kFloor = 0.001f;

TEST (Crossfade, At48kHzIn512SampleBlocksSwitchesAfterBlock4AndIsIdleFromBlock10)
{
	GainProbe probe (48000.f);
	probe.rig.engine.setMode (1);
	// At 48 kHz a fade lasts 2400 samples. The floor is reached inside block 4 (2048 to 2559), the
	// switch comes at 2560, and the fade-in ends near 4960, inside block 9 (4608 to 5119), so from
	// block 10 on the gain is 1.0.
	for (int block = 0; block < 12; ++block)
	{
		SCOPED_TRACE (testing::Message () << "block " << block);
		// The gain the previous block ended on, used to check which way the ramp moves.
		const float gainBefore = Inspect::gain (probe.rig.engine);
		const Channel gains = probe.block (512);
		if (block <= 3)
		{
			EXPECT_GT (gains.back (), kFloor);
			EXPECT_LT (gains.back (), gainBefore);
			EXPECT_TRUE (probe.usesSetFor (48000)) << "the old set runs until the switch";
		}
		if (block == 4)
		{
			EXPECT_GT (gains.front (), kFloor);
			EXPECT_EQ (gains.back (), kFloor) << "the floor is reached in samples 2048 to 2559";
			EXPECT_TRUE (probe.usesSetFor (24000)) << "switched at the end of the block";
			EXPECT_FALSE (Inspect::fadingOut (probe.rig.engine));
		}
		if (block >= 5 && block <= 8)
		{
			EXPECT_GT (gains.front (), gainBefore) << "fading in";
			EXPECT_LT (gains.back (), 1.f);
			EXPECT_FALSE (probe.idle ());
		}
		if (block == 9)
		{
			EXPECT_LT (gains.front (), 1.f);
			EXPECT_EQ (gains.back (), 1.f) << "full gain is reached in this block";
			EXPECT_TRUE (probe.idle ());
		}
		if (block >= 10)
		{
			EXPECT_TRUE (allEqual (gains, 1.f)) << "nothing is scaled when idle";
		}
	}
	EXPECT_TRUE (probe.usesSetFor (24000));
}

TEST (Crossfade, BypassWithTheFlagInForceChangesNothingInAnyState)
{
	const Channels tone = cosine (1000.0, 48000.0, 12000, 0.8, 2);
	// Two inputs and one output; the plain rig gets the same blocks without the repeated call.
	EngineRig repeated (48000.f, 0, 2, 1);
	EngineRig plain (48000.f, 0, 2, 1);
	repeated.engine.setMode (1);
	plain.engine.setMode (1);
	// Idle, fade-out, switch, fade-in and idle again, with the flag in force
	// repeated before every block as automation playback sends it.
	for (std::size_t start = 0; start < 12000; start += 500)
	{
		// False is the value already in force, so this call must not start, restart or disturb a
		// crossfade.
		repeated.engine.setBypass (false);
		const Channel withRepeats = repeated.run (slice (tone, start, 500))[0];
		const Channel without = plain.run (slice (tone, start, 500))[0];
		ASSERT_EQ (firstBitDifference (withRepeats, without), -1) << "block at " << start;
	}
	EXPECT_FALSE (Inspect::changePending (repeated.engine));
	repeated.engine.setBypass (false);
	EXPECT_FALSE (Inspect::changePending (repeated.engine)) << "idle stays idle";
}

TEST (Crossfade, AChangeAndItsReversalWithinOneFadeOutKeepPathAndSet)
{
	GainProbe probe (48000.f);
	probe.rig.engine.setMode (2);
	// The probe starts bypassed, so this changes the path as well as the set.
	probe.rig.engine.setBypass (false);
	probe.block (1000);
	// 1000 samples is still inside the 2400-sample fade-out, and both parameters are put back
	// before the switch.
	probe.rig.engine.setMode (0);
	probe.rig.engine.setBypass (true);
	// 9600 samples leave room for the remaining 1400 samples of fade-out and 2400 of fade-in.
	const Channel gains = probe.run (9600, 512);
	EXPECT_EQ (*std::min_element (gains.begin (), gains.end ()), kFloor) << "the output still dips";
	EXPECT_EQ (gains.back (), 1.f);
	EXPECT_TRUE (probe.idle ());
	EXPECT_TRUE (Inspect::onBypassPath (probe.rig.engine));
	EXPECT_TRUE (probe.usesSetFor (48000));
}

TEST (Crossfade, AChangeDuringAFadeInTurnsAroundAndIsBroughtIn)
{
	GainProbe probe (48000.f);
	probe.rig.engine.setMode (1);
	// 3072 samples pass the switch at 2560 and end 512 samples into the fade-in.
	Channel trace = probe.run (3072, 512); // past the switch at 2560: fading in
	ASSERT_FALSE (Inspect::fadingOut (probe.rig.engine));
	ASSERT_TRUE (probe.usesSetFor (24000));
	const float reached = trace.back ();

	probe.rig.engine.setMode (2);
	EXPECT_TRUE (Inspect::fadingOut (probe.rig.engine)) << "turned into a fade-out";
	EXPECT_EQ (Inspect::gain (probe.rig.engine), reached) << "from the gain reached";
	const Channel rest = probe.run (9000, 512);
	trace.insert (trace.end (), rest.begin (), rest.end ());

	EXPECT_TRUE (probe.usesSetFor (12000)) << "the new mode reached the path";
	EXPECT_TRUE (probe.idle ());
	EXPECT_EQ (trace.back (), 1.f);
	// The largest per-sample change happens at gain 1.0, where one ramp step moves the gain by 1 -
	// rampFactor. The small tolerance allows for rounding.
	const float largestStep = 1.f - Inspect::rampFactor (probe.rig.engine);
	float previous = 1.f;
	for (float g : trace)
	{
		ASSERT_LE (std::fabs (g - previous), largestStep * 1.0001f) << "no jump in the gain";
		previous = g;
	}
}

TEST (Crossfade, ApplyChangeDuringACrossfadeLeavesTheEngineIdleAtFullGain)
{
	// 1000 samples stop inside the fade-out of a mode 2 change, and 3000 inside its fade-in.
	for (int32_t samplesIn : {1000, 3000}) // in the fade-out, in the fade-in
	{
		SCOPED_TRACE (samplesIn);
		GainProbe probe (48000.f);
		probe.rig.engine.setMode (2);
		probe.run (samplesIn, 512);
		probe.rig.engine.applyChange ();
		EXPECT_TRUE (probe.idle ());
		EXPECT_EQ (Inspect::gain (probe.rig.engine), 1.f);
		EXPECT_TRUE (probe.usesSetFor (12000));
		EXPECT_TRUE (allEqual (probe.block (512), 1.f)) << "nothing is scaled after it";

		probe.rig.engine.setMode (0);
		const Channel next = probe.block (512);
		// The first sample after a fresh change is 1.0 multiplied by one ramp step.
		EXPECT_EQ (next.front (), Inspect::rampFactor (probe.rig.engine)) << "the next crossfade starts from 1.0";
	}
}

TEST (Crossfade, ANewSampleRateDuringTheFadeInEndsItAtTheNextBlockEndEvenAnEmptyOne)
{
	GainProbe probe (48000.f);
	probe.rig.engine.setMode (1);
	probe.run (3072, 512);
	ASSERT_FALSE (Inspect::fadingOut (probe.rig.engine));
	// A new rate set during the fade-in must end the fade at the next block end, and a zero-sample
	// block is enough for that.
	probe.rig.engine.setSampleRate (96000.f);
	probe.block (0);
	EXPECT_TRUE (probe.idle ());
	EXPECT_TRUE (allEqual (probe.block (64), 1.f));
}

TEST (Crossfade, ABlockOfNoSamplesScalesNothingAndKeepsTheGain)
{
	GainProbe probe (48000.f);
	probe.rig.engine.setMode (1);
	// 100 samples start the fade-out without reaching the floor.
	probe.block (100);
	const float gain = Inspect::gain (probe.rig.engine);
	probe.block (0);
	EXPECT_EQ (Inspect::gain (probe.rig.engine), gain);
	EXPECT_TRUE (Inspect::fadingOut (probe.rig.engine));
	EXPECT_TRUE (Inspect::changePending (probe.rig.engine));
}

TEST (Crossfade, RampFactorTakesFiftyMillisecondsPerFadeAtEveryPositiveRate)
{
	struct Case
	{
		float rate;
		float factor;
	};
	for (const Case& c : {Case {8000.f, 0.98288f}, Case {48000.f, 0.99712f}, Case {384000.f, 0.99964f}})
	{
		GainProbe probe (c.rate);
		// Checks exact equality with the formula: the gain reaches 0.001 after rate / 20 samples,
		// which is 50 ms. That is 2400 samples at 48000 and 400 at 8000.
		EXPECT_EQ (Inspect::rampFactor (probe.rig.engine), powf (0.001f, 20.0f / c.rate)) << c.rate;
		EXPECT_NEAR (Inspect::rampFactor (probe.rig.engine), c.factor, 1e-5) << c.rate;
	}
}

TEST (Crossfade, CompletesAtRatesThatAreNotPositiveAndFinite)
{
	const float nan = std::numeric_limits<float>::quiet_NaN ();
	const float inf = std::numeric_limits<float>::infinity ();
	// At each of these rates a whole fade must fit in one block: 64 samples at the floor, then the
	// switch to 11025, the default set for mode 2, then 64 samples at full gain.
	for (float rate : {0.f, -0.f, -48000.f, inf, -inf, nan, 1e12f})
	{
		SCOPED_TRACE (rate);
		GainProbe probe (rate);
		probe.rig.engine.setMode (2);
		EXPECT_TRUE (allEqual (probe.block (64), kFloor)) << "the fade-out block sits at the floor";
		EXPECT_TRUE (probe.usesSetFor (11025)) << "switched at its end";
		EXPECT_TRUE (allEqual (probe.block (64), 1.f)) << "back at full gain in the next block";
		EXPECT_TRUE (probe.idle ());
	}
}

} // namespace
