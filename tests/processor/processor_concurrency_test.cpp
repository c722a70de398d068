#include "processor_harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using hostkit::Bytes;

constexpr long kBlocksAtLeast = 4000;

// Restores pair each mode with one bypass flag; automation sends both values in
// every block, with modes no restore uses. A saved state that pairs a restore's
// mode with the other flag was torn.
const Bytes kRestores[] = {stateBytes (1, 0.1f), stateBytes (0, 0.9f)};
const float kAutomatedModes[] = {0.25f, 0.75f};

bool isWholeState (const Bytes& saved)
{
	if (saved.size () != 8 || (saved[0] != 0 && saved[0] != 1))
		return false;
	for (const Bytes& restore : kRestores)
		if (modeOf (saved) == modeOf (restore))
			return saved == restore;
	for (float mode : kAutomatedModes)
		if (modeOf (saved) == mode)
			return true;
	return false;
}

bool allFinite (const Channels& channels)
{
	for (const auto& channel : channels)
		for (float sample : channel)
			if (!std::isfinite (sample))
				return false;
	return true;
}

/** Waits until the audio thread has finished count more blocks. */
void awaitBlocks (const std::atomic<long>& blocks, long count)
{
	const long target = blocks.load () + count;
	while (blocks.load () < target)
		std::this_thread::yield ();
}

/**
 * The host's audio thread runs blocks with "Bypass" and "Correction Mode"
 * automation while its main thread restores and saves states, as when a
 * preset is loaded or a project saved during playback. Then, with the
 * automation stopped, one last restore is in force for getState and for the
 * audio.
 */
TEST (ProcessorConcurrency, StateCallsBesideProcess)
{
	ProcessorHarness h;
	h.processor ().setActive (true);
	std::atomic<bool> automate {true};
	std::atomic<bool> stop {false};
	std::atomic<long> blocks {0};
	std::atomic<long> blocksWithNonFiniteOutput {0};

	std::thread audio ([&] {
		for (long i = 0; !stop.load (); ++i)
		{
			if (automate.load ())
			{
				h.changes ().add (kBypassId, (i / 3) % 2 ? 1.0 : 0.0);
				h.changes ().add (kCorrectionModeId, kAutomatedModes[(i / 5) % 2]);
			}
			h.runBlock ();
			if (!allFinite (h.mainOutput ()))
				++blocksWithNonFiniteOutput;
			++blocks;
		}
	});

	long restores = 0;
	while (blocks.load () < kBlocksAtLeast)
	{
		EXPECT_EQ (h.restore (kRestores[restores++ % 2]), kResultOk);
		const Bytes saved = h.state ();
		EXPECT_TRUE (isWholeState (saved)) << ::testing::PrintToString (saved);
	}

	automate = false;
	awaitBlocks (blocks, 2); // the block that was adding points has run
	const Bytes last = stateBytes (1, 1.f);
	EXPECT_EQ (h.restore (last), kResultOk);
	awaitBlocks (blocks, 2);
	stop = true;
	audio.join ();

	EXPECT_EQ (blocksWithNonFiniteOutput.load (), 0);
	EXPECT_GT (restores, 0);
	EXPECT_EQ (h.state (), last);
	EXPECT_EQ (h.mainOutput (), h.mainInput ()); // bypass on: the input as it came
	h.processor ().setActive (false);
}

} // namespace
