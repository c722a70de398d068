/*
 * Tests ParameterDefaults: bypass off, mode 0 with a highest index of 2, toNormalized as an
 * unclamped division by 2, and toPlain at float rounding boundaries and for values whose index
 * does not fit int32.
 */
#include "source/processor/parameter_defaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// -2^31 as a float, the index the cases expect for sums outside int32 and for NaN or infinity.
constexpr float kNoIndex = -2147483648.0f;

TEST (ParameterDefaults, HoldsBypassOffModeBassAndTheHighestIndex)
{
	const ParameterDefaults defaults;
	EXPECT_FALSE (defaults.bypassDefault);
	EXPECT_EQ (defaults.modeDefault, 0.0f);
	EXPECT_EQ (defaults.modeMax, 2.0f);
	EXPECT_EQ (defaults.toNormalized (defaults.modeDefault), 0.0f);
}

TEST (ParameterDefaults, ToNormalizedDividesByTheHighestIndexWithoutClamping)
{
	const ParameterDefaults defaults;
	// Division without clamping maps 3 to 1.5 and -1 to -0.5.
	const float cases[][2] = {{0.f, 0.f}, {1.f, 0.5f}, {2.f, 1.f}, {3.f, 1.5f}, {-1.f, -0.5f}};
	for (const auto& c : cases)
		EXPECT_EQ (defaults.toNormalized (c[0]), c[1]) << c[0];
}

TEST (ParameterDefaults, EveryModeSurvivesARoundTrip)
{
	const ParameterDefaults defaults;
	// Indices 0, 1 and 2 go to 0, 0.5 and 1, and come back exactly.
	for (float index : {0.f, 1.f, 2.f})
		EXPECT_EQ (defaults.toPlain (defaults.toNormalized (index)), index);
}

// The cases fit the index as normalized × 2 + 0.5 in float, truncated toward zero. So 0.75 gives
// 2, while 0.7499999404 gives 1.9999998808 and so 1.
TEST (ParameterDefaults, ToPlainFollowsTheSinglePrecisionStepsAtEveryBoundary)
{
	const float nan = std::numeric_limits<float>::quiet_NaN ();
	const float inf = std::numeric_limits<float>::infinity ();
	const struct
	{
		float normalized;
		float index;
	} cases[] = {
	        {0.0f, 0.f},
	        {0.5f, 1.f},
	        {1.0f, 2.f},
	        {0.2499999702f, 0.f},
	        {std::nextafter (0.25f, 0.f), 1.f}, // its sum, 1 - 2^-25, rounds to 1.0
	        {0.25f, 1.f},
	        {std::nextafter (0.75f, 0.f), 1.f}, // 0.7499999404
	        {0.75f, 2.f},
	        {std::nextafter (1.25f, 0.f), 2.f},
	        {1.25f, 3.f},
	        {2.0f, 4.f},
	        {-0.5f, 0.f}, // truncation goes toward zero
	        {std::nextafter (-0.75f, 0.f), 0.f},
	        {-0.75f, -1.f},
	        {std::nextafter (1073741824.f, 0.f), 2147483520.f}, // the largest index in range
	        {1073741824.f, kNoIndex},                            // 2^30: its sum 2^31 is beyond int32
	        {-1073741824.f, kNoIndex},                           // -2^31 itself fits
	        {3.0e9f, kNoIndex},
	        {-3.0e9f, kNoIndex},
	        {nan, kNoIndex},
	        {inf, kNoIndex},
	        {-inf, kNoIndex},
	};
	const ParameterDefaults defaults;
	for (const auto& c : cases)
		EXPECT_EQ (defaults.toPlain (c.normalized), c.index) << "normalized " << c.normalized;
}

} // namespace
