#include "processor_harness.h"
#include "source/processor/processor_state_exchange.h"

#include <gtest/gtest.h>

namespace {

using Values = ProcessorStateExchange::Values;

void expectValues (Values actual, bool bypass, float mode, const char* what)
{
	EXPECT_EQ (actual.bypass, bypass) << what;
	EXPECT_EQ (bitsOf (actual.modeNormalized), bitsOf (mode)) << what;
}

TEST (ProcessorStateExchange, ARestoreIsCurrentUntilTheEngineSidePublishesIt)
{
	const float nan = floatOfBits (0xFFC01234u); // negative, with a payload
	ProcessorStateExchange exchange ({false, 0.f});
	expectValues (exchange.current (), false, 0.f, "initial");
	EXPECT_FALSE (exchange.waitingRestore ().waiting);

	exchange.offerRestore ({true, nan});
	expectValues (exchange.current (), true, nan, "offered");
	// A block that began before the offer publishes what it played.
	exchange.publish ({false, 0.5f}, ProcessorStateExchange::Restore {});
	expectValues (exchange.current (), true, nan, "published by a block from before the offer");

	const ProcessorStateExchange::Restore restore = exchange.waitingRestore ();
	ASSERT_TRUE (restore.waiting);
	expectValues (restore.values, true, nan, "taken");
	exchange.publish ({true, 1.f}, restore);
	expectValues (exchange.current (), true, 1.f, "published with the restore");
	EXPECT_FALSE (exchange.waitingRestore ().waiting);
}

/** A restore offered while the engine's side applies the one before stays waiting, even with the same values. */
TEST (ProcessorStateExchange, ARestoreOfferedDuringABlockStaysWaiting)
{
	ProcessorStateExchange exchange ({false, 0.f});
	exchange.offerRestore ({true, 0.5f});
	const ProcessorStateExchange::Restore first = exchange.waitingRestore ();
	exchange.offerRestore ({true, 0.5f});
	exchange.publish ({false, 1.f}, first); // the block's own points changed both values
	expectValues (exchange.current (), true, 0.5f, "second restore");
	const ProcessorStateExchange::Restore second = exchange.waitingRestore ();
	ASSERT_TRUE (second.waiting);
	exchange.publish (second.values, second);
	EXPECT_FALSE (exchange.waitingRestore ().waiting);
}

} // namespace
