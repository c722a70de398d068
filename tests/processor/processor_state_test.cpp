/*
 * Exercises setState and getState through a ProcessorHarness. restore() and state() wrap them with
 * in-memory streams, and stateBytes builds the eight-byte layout of an int32 bypass followed by a
 * float mode. Each case checks what getState writes back, which path the next block runs, and in
 * some cases the path once bypass is switched off. Together the tests fix that a restore takes
 * effect at once for both observers without a crossfade, that a later point or a later restore
 * overrides it, and that short, null or non-accepting streams are refused.
 */
#include "processor_harness.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using hostkit::Bytes;

/** Restores bytes into a fresh processor and reads back what it writes. */
TEST (ProcessorState, RestoredValuesAndWhatIsWrittenBack)
{
	struct Case
	{
		const char* what;
		Bytes restored;
		const char* path;  // with bypass as restored
		const char* unbypassed; // the filter path once bypass is switched off
		Bytes written;
	};
	const Bytes zeros (8, 0);
	// A restored bypass of 2 counts as on and is written back as 1, while -1 counts as off and is
	// written back as 0. The mode float is written back exactly as read, even 2.0, which selects
	// no band. Bytes beyond the eighth are dropped.
	const Case cases[] = {
	    {"off, bass", zeros, "bass", "bass", zeros},
	    {"on, medium", {1, 0, 0, 0, 0, 0, 0, 0x3F}, "bypass", "medium", {1, 0, 0, 0, 0, 0, 0, 0x3F}},
	    {"off, fast", {0, 0, 0, 0, 0, 0, 0x80, 0x3F}, "fast", "fast", {0, 0, 0, 0, 0, 0, 0x80, 0x3F}},
	    {"bypass 2 is on", stateBytes (2, 0.f), "bypass", "bass", stateBytes (1, 0.f)},
	    {"bypass -1 is off", stateBytes (-1, 1.f), "fast", "fast", stateBytes (0, 1.f)},
	    {"mode 0.3 runs medium", stateBytes (0, 0.3f), "medium", "medium", stateBytes (0, 0.3f)},
	    // Mode 4 has no coefficient set: the set in use (bass) stays.
	    {"mode 2.0", stateBytes (0, 2.f), "bass", "bass", stateBytes (0, 2.f)},
	    {"twelve bytes", {0, 0, 0, 0, 0, 0, 0, 0x3F, 1, 2, 3, 4}, "medium", "medium",
	     {0, 0, 0, 0, 0, 0, 0, 0x3F}},
	};
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		auto stream = hostkit::streamOf (c.restored);
		EXPECT_EQ (h.processor ().setState (stream), kResultOk) << c.what;
		// setState reads exactly eight bytes, so the twelve-byte case leaves the stream at
		// position 8 with its tail unread.
		EXPECT_EQ (hostkit::positionOf (*stream), 8) << c.what;
		EXPECT_EQ (h.state (), c.written) << c.what;
		EXPECT_EQ (h.path (), c.path) << c.what;
		// Turning bypass off and settling reveals the mode path that the restore set underneath
		// bypass.
		h.changes ().add (kBypassId, 0.0);
		h.runBlock ();
		h.settle ();
		EXPECT_EQ (h.path (), c.unbypassed) << c.what;
	}
}

TEST (ProcessorState, ShortStreamsAreRefusedAndChangeNothing)
{
	// Sizes 7, 4 and 0 are prefixes of a valid state. Each is refused as a whole, so not even the
	// four complete bypass bytes of the size-4 prefix are applied.
	for (size_t size : {7u, 4u, 0u})
	{
		ProcessorHarness h;
		h.changes ().add (kCorrectionModeId, 0.5);
		h.runBlock ();
		h.settle ();
		const Bytes before = h.state ();
		const Bytes full = stateBytes (1, 1.f);
		const Bytes restored (full.begin (), full.begin () + size);
		EXPECT_EQ (h.restore (restored), kResultFalse) << size;
		EXPECT_EQ (h.state (), before) << size;
		EXPECT_EQ (h.path (), "medium") << size; // and no crossfade started
	}
}

TEST (ProcessorState, NullStreamsAreRefused)
{
	ProcessorHarness h;
	// Both directions refuse a null stream with kResultFalse, and the refused setState leaves the
	// initial state in place.
	EXPECT_EQ (h.processor ().setState (nullptr), kResultFalse);
	EXPECT_EQ (h.processor ().getState (nullptr), kResultFalse);
	EXPECT_EQ (h.state (), Bytes (8, 0));
}

TEST (ProcessorState, RoundTripGivesTheSameBytes)
{
	ProcessorHarness h;
	// 0.9 is above one half, so bypass goes on, and 0.7 is stored as 0.7f, giving exactly
	// stateBytes(1, 0.7f).
	h.changes ().add (kBypassId, 0.9);
	h.changes ().add (kCorrectionModeId, 0.7);
	h.runBlock ();
	const Bytes saved = h.state ();
	EXPECT_EQ (saved, stateBytes (1, 0.7f));

	ProcessorHarness other;
	EXPECT_EQ (other.restore (saved), kResultOk);
	EXPECT_EQ (other.state (), saved);
}

TEST (ProcessorState, RestoreDuringAFadeOutSwitchesAtOnce)
{
	ProcessorHarness h;
	h.changes ().add (kBypassId, 1.0);
	h.runBlock (); // fading out towards bypass
	// A restore during a fade replaces it: the next block plays the restored fast path instead of
	// finishing the fade towards bypass.
	EXPECT_EQ (h.restore (stateBytes (0, 1.f)), kResultOk);
	EXPECT_EQ (h.path (), "fast"); // the next block: no fade, the restored values
}

/**
 * getState answers with a restore as soon as setState returns, and the first
 * block after it plays the restore: bypass on gives the input bit for bit.
 */
TEST (ProcessorState, ARestoreIsInForceAtOnceForEveryObserver)
{
	struct Case
	{
		const char* what;
		bool activeBeforeTheRestore;
	};
	const Case cases[] = {{"restored while inactive, then activated", false}, {"restored while active", true}};
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		h.changes ().add (kCorrectionModeId, 1.0);
		h.runBlock ();
		h.settle ();
		// The restore is checked once across a later setActive and once while already active. Each
		// case deactivates at its end.
		if (c.activeBeforeTheRestore)
			h.processor ().setActive (true);
		const Bytes restored = stateBytes (1, 0.5f);
		EXPECT_EQ (h.restore (restored), kResultOk) << c.what;
		EXPECT_EQ (h.state (), restored) << c.what;
		if (!c.activeBeforeTheRestore)
			h.processor ().setActive (true);
		EXPECT_EQ (h.state (), restored) << c.what;
		EXPECT_EQ (h.path (), "bypass") << c.what;
		h.changes ().add (kBypassId, 0.0);
		h.runBlock ();
		h.settle ();
		// Mode 0.5 is in the medium band, which shows the restored mode replaced the fast one set
		// before it.
		EXPECT_EQ (h.path (), "medium") << c.what;
		h.processor ().setActive (false);
	}
}

TEST (ProcessorState, APointInTheBlockAfterARestoreWins)
{
	ProcessorHarness h;
	// A point queued for the block after a restore overrides the restored mode, both in the
	// written state and in the path.
	EXPECT_EQ (h.restore (stateBytes (0, 1.f)), kResultOk);
	h.changes ().add (kCorrectionModeId, 0.5);
	h.runBlock ();
	EXPECT_EQ (h.state (), stateBytes (0, 0.5f));
	h.settle ();
	EXPECT_EQ (h.path (), "medium");
}

TEST (ProcessorState, ASecondRestoreBeforeTheNextBlockReplacesTheFirst)
{
	ProcessorHarness h;
	// Only the later restore counts: getState returns its bytes, and the first restore leaves no
	// trace.
	EXPECT_EQ (h.restore (stateBytes (1, 0.f)), kResultOk);
	EXPECT_EQ (h.restore (stateBytes (0, 1.f)), kResultOk);
	EXPECT_EQ (h.state (), stateBytes (0, 1.f));
	EXPECT_EQ (h.path (), "fast"); // no fade from the first restore's bypass
}

TEST (ProcessorState, GetStateWritesEightBytesAfterWhatTheStreamHolds)
{
	ProcessorHarness h;
	// The stream holds three bytes and is positioned at 3, so getState appends its eight bytes
	// from there and keeps the bytes before them.
	auto stream = hostkit::streamOf ({9, 9, 9});
	stream->seek (3, IBStream::kIBSeekSet, nullptr);
	EXPECT_EQ (h.processor ().getState (stream), kResultOk);
	EXPECT_EQ (hostkit::bytesOf (*stream), (Bytes {9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST (ProcessorState, GetStateReportsAStreamThatDoesNotTakeTheBytes)
{
	ProcessorHarness h;
	// Streams that take fewer than eight bytes, including 4, which would fit only the bypass word,
	// make getState answer kResultFalse. One that takes exactly eight receives the default state.
	for (int32_t capacity : {0, 3, 4, 7})
	{
		Bytes written;
		EXPECT_EQ (h.processor ().getState (hostkit::streamTakingAtMost (capacity, written)), kResultFalse)
		    << capacity;
	}
	Bytes written;
	EXPECT_EQ (h.processor ().getState (hostkit::streamTakingAtMost (8, written)), kResultOk);
	EXPECT_EQ (written, Bytes (8, 0));
}

} // namespace
