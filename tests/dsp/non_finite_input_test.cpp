#include "engine_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int32_t kBlock = 512;
constexpr float kRate = 48000.f;

/** A tone over a DC offset, one block long. */
Channels block (std::size_t index)
{
	Channels x = cosine (997.0, kRate, kBlock * (index + 1), 0.5);
	x = slice (x, kBlock * index, kBlock);
	for (Channel& c : x)
		for (float& v : c)
			v += 0.2f;
	return x;
}

bool allFinite (const Channel& x)
{
	for (float v : x)
		if (!std::isfinite (v))
			return false;
	return true;
}

/**
 * One sample of block 1 on channel 1 is replaced. Channel 0 must not notice
 * it; channel 1, if its filter state is no longer finite at the end of block 1,
 * runs block 2 as an engine from rest does, else it carries on.
 */
TEST (NonFiniteInput, AChannelWhoseStateIsNotFiniteRestartsFromRestAtTheNextBlock)
{
	const float nan = std::numeric_limits<float>::quiet_NaN ();
	const float inf = std::numeric_limits<float>::infinity ();
	struct Case
	{
		const char* what;
		float value;
		int32_t at;
		bool restarts;
	};
	const Case cases[] = {
	    {"NaN", nan, 100, true},
	    {"+inf", inf, 100, true},
	    {"-inf", -inf, 100, true},
	    {"NaN as the first sample", nan, 0, true},
	    {"NaN as the last sample", nan, kBlock - 1, true},
	    {"largest float: the state stays finite", std::numeric_limits<float>::max (), 100, false},
	};
	for (int32_t mode = 0; mode < 3; ++mode)
		for (const Case& c : cases)
		{
			SCOPED_TRACE (testing::Message () << c.what << ", mode " << mode);
			EngineRig hit (kRate, mode), clean (kRate, mode), fresh (kRate, mode);
			Channels bad = block (1);
			bad[1][c.at] = c.value;

			hit.run (block (0), kBlock);
			clean.run (block (0), kBlock);
			const Channels hitBlock1 = hit.run (bad, kBlock);
			const Channels cleanBlock1 = clean.run (block (1), kBlock);
			EXPECT_EQ (firstBitDifference (hitBlock1[0], cleanBlock1[0]), -1);

			const Channels hitBlock2 = hit.run (block (2), kBlock);
			const Channels cleanBlock2 = clean.run (block (2), kBlock);
			const Channels fromRest = fresh.run (block (2), kBlock);
			EXPECT_EQ (firstBitDifference (hitBlock2[0], cleanBlock2[0]), -1);
			EXPECT_TRUE (allFinite (hitBlock2[1]));
			if (c.restarts)
				EXPECT_EQ (firstBitDifference (hitBlock2[1], fromRest[1]), -1);
			else
				EXPECT_NE (firstBitDifference (hitBlock2[1], fromRest[1]), -1);
		}
}

} // namespace
