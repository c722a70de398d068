/*
 * Checks that DcOffsetFilter survives failed allocations by replacing the global nothrow operator
 * new[] with one that fails on demand. OutOfMemoryFrom sets a shared countdown for its lifetime.
 * The replacement grants that many allocations and returns nullptr for the rest until the guard's
 * destructor lifts the limit. The tests fail the channel-state setup, a coefficient load during a
 * crossfade, and the first load at setSampleRate. They then check what the engine keeps and that
 * it recovers once allocations succeed again.
 */
#include "engine_inspector.h"
#include "engine_rig.h"
#include "source/dsp/coefficient_sets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace {

/** Number of nothrow array allocations still granted; negative: no limit. */
std::atomic<long> grantedAllocations {-1};

/** While it lives, the nothrow array allocations from the n-th on fail (counting from 0). */
struct OutOfMemoryFrom
{
	explicit OutOfMemoryFrom (long n) { grantedAllocations = n; }
	~OutOfMemoryFrom () { grantedAllocations = -1; }
};

} // namespace

// The engine allocates only through this form; failures are injected here.
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
	// Takes one grant by compare-and-swap, retrying if the count changed meanwhile; a negative
	// count is left untouched and means no limit. Once the count reaches 0 it stays there, so with
	// n = 2 the first two allocations succeed and every later one fails until the guard resets the
	// count to -1.
	long granted = grantedAllocations.load ();
	while (granted > 0 && !grantedAllocations.compare_exchange_weak (granted, granted - 1))
	{
	}
	if (granted == 0)
		return nullptr;
	try
	{
		// Granted requests go to the throwing array form, and its bad_alloc becomes nullptr so the
		// nothrow contract holds.
		return ::operator new[] (size);
	}
	catch (...)
	{
		return nullptr;
	}
}

namespace {

// Compares bit patterns, so -0.0f or any NaN counts as not zero.
bool allZero (const Channels& x)
{
	for (const Channel& c : x)
		for (float v : c)
			if (bitsOf (v) != 0u)
				return false;
	return true;
}

TEST (AllocationFailure, AChannelCountThatCannotBeHadLeavesNoInputChannelsAndSilence)
{
	const Channels tone = cosine (440.0, 48000.0, 2048, 0.5);
	// Each pass lets one more allocation through before failures begin, so a different step of the
	// channel setup fails each time.
	for (long failing = 0; failing < 4; ++failing) // state array, outputs, block 0, block 1
	{
		SCOPED_TRACE (failing);
		EngineRig rig (48000.f, 0, 1, 2);
		{
			OutOfMemoryFrom outOfMemory (failing);
			rig.engine.setInputChannelCount (2);
		}
		EXPECT_EQ (Inspect::inputChannels (rig.engine), 0);
		EXPECT_FALSE (Inspect::hasChannelStates (rig.engine));
		// With no input channels the engine still has to write its outputs, and they must be all
		// zeros.
		EXPECT_TRUE (allZero (rig.run (tone)));

		// With allocation unlimited again, a second setInputChannelCount must rebuild the states.
		// Channel 1 is then compared bit for bit with a rig that never saw a failure.
		rig.engine.setInputChannelCount (2);
		EngineRig fresh (48000.f, 0);
		const Channels recovered = rig.run (tone);
		const Channels expected = fresh.run (tone);
		EXPECT_EQ (firstBitDifference (recovered[1], expected[1]), -1) << "processing goes on once memory is back";
	}
}

TEST (AllocationFailure, ACoefficientLoadThatCannotBeHadKeepsTheSetInForce)
{
	const Channels tone = cosine (440.0, 48000.0, 12000, 0.5);
	// The crossfade to mode 2 allocates two arrays. Failing either one must leave the mode 0 set
	// for 48000 in force on the filter path.
	for (long failing = 0; failing < 2; ++failing) // a, b
	{
		SCOPED_TRACE (failing);
		EngineRig rig (48000.f, 0);
		EngineRig unchanged (48000.f, 0);
		rig.engine.setMode (2);
		Channels output;
		{
			OutOfMemoryFrom outOfMemory (failing);
			output = rig.run (tone); // the crossfade's switch loads on the audio thread
		}
		EXPECT_TRUE (Inspect::onFilterPath (rig.engine));
		EXPECT_FALSE (Inspect::changePending (rig.engine)) << "the crossfade still completes";
		CoefficientSet kept {};
		findCoefficientSet (48000, kept);
		EXPECT_EQ (Inspect::b (rig.engine)[0], kept.b0);

		// The unchanged rig runs the tone once to match the history the other rig already has, so
		// the next runs can be compared sample for sample.
		unchanged.run (tone);
		const Channels later = rig.run (tone);
		EXPECT_EQ (firstBitDifference (later[0], unchanged.run (tone)[0]), -1) << "the filter runs on with the old set";
	}
}

TEST (AllocationFailure, WithoutAnySetTheFilterPathWritesSilenceAndTheBypassPathStillCopies)
{
	const Channels tone = cosine (440.0, 48000.0, 1024, 0.5);
	DcOffsetFilter engine;
	engine.setInputChannelCount (2);
	engine.setOutputChannelCount (2);
	{
		// With no allocation allowed at all, setSampleRate loads no set and leaves the arrays
		// null.
		OutOfMemoryFrom outOfMemory (0);
		engine.setSampleRate (48000.f);
	}
	EXPECT_EQ (Inspect::a (engine), nullptr);
	// Prefilled with 5.0, so that zeros prove the filter path wrote silence instead of leaving the
	// buffer alone.
	Channels output (2, Channel (1024, 5.f));
	float* in[] = {const_cast<float*> (tone[0].data ()), const_cast<float*> (tone[1].data ())};
	float* out[] = {output[0].data (), output[1].data ()};
	engine.process (in, out, 1024);
	EXPECT_TRUE (allZero (output));

	// On the bypass path channel 0 must equal the input bit for bit, even with no set loaded.
	engine.setBypass (true);
	engine.applyChange ();
	engine.process (in, out, 1024);
	EXPECT_EQ (firstBitDifference (output[0], tone[0]), -1);

	engine.setBypass (false);
	engine.applyChange (); // memory is back: the set loads
	EXPECT_TRUE (Inspect::onFilterPath (engine));
}

} // namespace
