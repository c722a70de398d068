/*
 * Pins down the coefficient tables and how a sample rate and a mode select one of them. Every
 * stored set is compared bit for bit with the decimal references from decimal_sets.h, and lookups
 * at rates other than the twenty design rates must fail. The selection table traces each rate and
 * mode through designRateFor and through an EngineRig, whose engine must then hold that set. Modes
 * outside 0 to 2 must load nothing and change nothing.
 */
#include "decimal_sets.h"
#include "engine_inspector.h"
#include "engine_rig.h"
#include "source/dsp/coefficient_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

/** Expects the engine's a and b to hold exactly the set designed for designRate. */
void expectLoadedSet (const DcOffsetFilter& engine, double designRate)
{
	// Puts the engine's arrays into the reference layout b0..b3, a1..a3, with a0 last because the
	// references hold only seven values. a0 must carry the IEEE 754 bit pattern of exactly 1.0.
	const DecimalSet* expected = decimalSetFor (designRate);
	ASSERT_NE (expected, nullptr) << designRate;
	const double* a = Inspect::a (engine);
	const double* b = Inspect::b (engine);
	ASSERT_NE (a, nullptr);
	ASSERT_NE (b, nullptr);
	const double loaded[8] = {b[0], b[1], b[2], b[3], a[1], a[2], a[3], a[0]};
	for (int v = 0; v < 7; ++v)
		EXPECT_EQ (bitsOf (loaded[v]), bitsOf (expected->values[v])) << "set " << designRate << " value " << v;
	EXPECT_EQ (bitsOf (loaded[7]), 0x3ff0000000000000u) << "a0 of set " << designRate;
}

TEST (CoefficientSets, EverySetHoldsItsPublishedValuesBitForBit)
{
	// A changed number of sets would go unnoticed otherwise, since the loop only visits the listed
	// references.
	ASSERT_EQ (kDecimalSetCount, 20u);
	for (const DecimalSet& expected : kDecimalSets)
	{
		CoefficientSet set {};
		ASSERT_TRUE (findCoefficientSet (expected.designRate, set)) << expected.designRate;
		const double values[7] = {set.b0, set.b1, set.b2, set.b3, set.a1, set.a2, set.a3};
		for (int v = 0; v < 7; ++v)
			EXPECT_EQ (bitsOf (values[v]), bitsOf (expected.values[v])) << "set " << expected.designRate << " value " << v;
		EXPECT_EQ (bitsOf (set.a0), 0x3ff0000000000000u);
	}
}

TEST (CoefficientSets, OnlyTheTwentyDesignRatesHaveSets)
{
	CoefficientSet set {};
	// Lookup is exact: 2756 and 44100.5 miss even though 2756.25 and 44100 have sets.
	for (double rate : {0.0, 1000.0, 44100.5, 2756.0, 768000.0})
		EXPECT_FALSE (findCoefficientSet (rate, set)) << rate;
}

struct SelectionCase
{
	float sampleRate;
	// Mode 0 uses the sample rate, mode 1 half of it and mode 2 a quarter; for example, 11025
	// gives 11025, 5512.5 and 2756.25.
	double designRate[3]; // by mode: bass, medium, fast
};

const float kNaN = std::numeric_limits<float>::quiet_NaN ();
const float kInfinity = std::numeric_limits<float>::infinity ();

// Unlisted, non-finite, negative and out-of-int32 rates all fall back to 44100, 22050 and 11025.
// Rates are truncated toward zero before lookup: 48000.7f becomes 48000, but 47999.99f is stored
// as a float just below 48000, becomes 47999 and has no set.
const SelectionCase kSelectionTable[] = {
	{8000.f, {8000, 4000, 2000}},
	{11025.f, {11025, 5512.5, 2756.25}},
	{16000.f, {16000, 8000, 4000}},
	{22050.f, {22050, 11025, 5512.5}},
	{32000.f, {32000, 16000, 8000}},
	{44100.f, {44100, 22050, 11025}},
	{48000.f, {48000, 24000, 12000}},
	{64000.f, {64000, 32000, 16000}},
	{88200.f, {88200, 44100, 22050}},
	{96000.f, {96000, 48000, 24000}},
	{176400.f, {176400, 88200, 44100}},
	{192000.f, {192000, 96000, 48000}},
	{352800.f, {352800, 176400, 88200}},
	{384000.f, {384000, 192000, 96000}},
	// Rates without sets of their own run the default sets.
	{50000.f, {44100, 22050, 11025}},
	{22000.f, {44100, 22050, 11025}},
	{0.f, {44100, 22050, 11025}},
	{-48000.f, {44100, 22050, 11025}},
	{kNaN, {44100, 22050, 11025}},
	{kInfinity, {44100, 22050, 11025}},
	{-kInfinity, {44100, 22050, 11025}},
	{3.0e9f, {44100, 22050, 11025}},         // beyond int32
	{2147483648.f, {44100, 22050, 11025}},   // 2^31, just beyond int32
	{-2147483648.f, {44100, 22050, 11025}},  // -2^31 fits, but is not listed
	// Truncation toward zero.
	{48000.7f, {48000, 24000, 12000}},
	{47999.99f, {44100, 22050, 11025}},
	{8000.999f, {8000, 4000, 2000}},
};

TEST (CoefficientSets, EachRateAndModeLoadsTheSetOfTheSelectionTable)
{
	for (const SelectionCase& c : kSelectionTable)
	{
		for (int32_t mode = 0; mode < 3; ++mode)
		{
			SCOPED_TRACE (testing::Message () << "rate " << c.sampleRate << " mode " << mode);
			EXPECT_EQ (designRateFor (c.sampleRate, mode), c.designRate[mode]);
			// Building a rig runs the rate and mode through the engine itself, so the loaded
			// arrays are checked as well as the computed design rate.
			EngineRig rig (c.sampleRate, mode);
			expectLoadedSet (rig.engine, c.designRate[mode]);
		}
	}
}

TEST (CoefficientSets, ModeOutsideTheListLoadsNothingAndKeepsTheSetInForce)
{
	for (int32_t outside : {3, -1})
	{
		SCOPED_TRACE (outside);
		EngineRig rig (48000.f, 0);
		// The array addresses are kept to show later that nothing was reallocated.
		const double* a = Inspect::a (rig.engine);
		const double* b = Inspect::b (rig.engine);

		rig.engine.setMode (outside);
		rig.engine.setBypass (true);
		rig.engine.applyChange ();
		EXPECT_TRUE (Inspect::onBypassPath (rig.engine)) << "the path still follows bypass";
		EXPECT_EQ (Inspect::a (rig.engine), a) << "no new arrays";
		EXPECT_EQ (Inspect::b (rig.engine), b);
		expectLoadedSet (rig.engine, 48000);

		// A new sample rate with an outside mode still loads nothing, so the 48000 set stays even
		// though 96000 has a set of its own.
		rig.engine.setSampleRate (96000.f);
		rig.engine.setBypass (false);
		rig.engine.applyChange ();
		EXPECT_TRUE (Inspect::onFilterPath (rig.engine));
		expectLoadedSet (rig.engine, 48000);
	}
}

} // namespace
