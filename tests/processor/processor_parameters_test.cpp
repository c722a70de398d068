/*
 * Drives a harnessed processor with points for the bypass and correction-mode parameters and reads
 * two results after each block: the bypass word at the start of the saved state, read before
 * settle(), and the filter path the harness reports, read after it. Each case builds a fresh
 * ProcessorHarness, fills its changes(), runs one block and checks both. The tests fix which point
 * of a queue counts, where the bypass threshold lies, how the mode value splits into three bands,
 * and that a queue carrying nothing usable leaves audio and state as in a twin that never got it.
 */
#include "processor_harness.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

/** A queue whose last point cannot be read, while the ones before it can. */
class UnreadableLastPoint : public hostkit::ParamValueQueue
{
public:
	using ParamValueQueue::ParamValueQueue;
	// Only the reading of points is overridden: the last index answers kResultFalse without
	// filling offset or value, and every earlier index goes to the base queue. With two points,
	// index 1 fails while index 0 still reads.
	tresult PLUGIN_API getPoint (int32 index, int32& offset, ParamValue& value) SMTG_OVERRIDE
	{
		if (index == getPointCount () - 1)
			return kResultFalse;
		return ParamValueQueue::getPoint (index, offset, value);
	}
};

// Builds the first four state bytes into an int32 with byte 0 lowest, so bytes {2, 1, 0, 0} give 2
// | 1 << 8 = 258. at() throws if the state is shorter than four bytes.
int32 bypassOf (const hostkit::Bytes& state)
{
	return state.at (0) | state.at (1) << 8 | state.at (2) << 16 | state.at (3) << 24;
}

TEST (ProcessorParameters, OnlyTheLastPointOfAQueueCounts)
{
	struct Case
	{
		std::vector<double> points;
		int32 bypass;
		const char* path;
	};
	const Case cases[] = {
	    {{0.0, 1.0}, 1, "bypass"},
	    {{1.0, 0.0}, 0, "bass"},
	    {{1.0, 1.0, 0.2}, 0, "bass"},
	};
	// Points go at sample offsets 0, 10, 20 and so on, so the last value in the vector is also the
	// latest in the block. An earlier 1.0 before a final 0.0 leaves bypass off, and a final 0.2
	// after two 1.0 points does too.
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		for (size_t i = 0; i < c.points.size (); ++i)
			h.changes ().add (kBypassId, c.points[i], static_cast<int32> (i * 10));
		h.runBlock ();
		EXPECT_EQ (bypassOf (h.state ()), c.bypass) << c.points.back ();
		h.settle ();
		EXPECT_EQ (h.path (), c.path) << c.points.back ();
	}
}

TEST (ProcessorParameters, BypassIsOnAboveOneHalfInSinglePrecision)
{
	struct Case
	{
		double value;
		int32 bypass;
		const char* path;
	};
	// The cut lies on the float value: bypass is on only when the value, once narrowed to float,
	// is above 0.5f. 0.500000001 narrows to exactly 0.5f and stays off, while 0.5000001 narrows to
	// a float still above one half.
	const Case cases[] = {
	    {0.5, 0, "bass"},
	    {0.500000001, 0, "bass"}, // rounds to 0.5f
	    {0.5000001, 1, "bypass"},
	    {0.75, 1, "bypass"},
	};
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		h.changes ().add (kBypassId, c.value);
		h.runBlock ();
		EXPECT_EQ (bypassOf (h.state ()), c.bypass) << c.value;
		h.settle ();
		EXPECT_EQ (h.path (), c.path) << c.value;
	}
}

TEST (ProcessorParameters, ModeBandsAndTheStoredValue)
{
	struct Case
	{
		double value;
		const char* path;
	};
	// The bands these cases pin are: below 0.25 bass, from 0.25 to below 0.75 medium, and from
	// 0.75 up fast. The edges 0.25 and 0.75 both fall into the higher band.
	const Case cases[] = {
	    {0.0, "bass"},   {0.24, "bass"},  {0.25, "medium"}, {0.5, "medium"},
	    {0.74, "medium"}, {0.75, "fast"}, {1.0, "fast"},
	};
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		h.changes ().add (kCorrectionModeId, c.value);
		h.runBlock ();
		// The state holds the float of the sent value, not the band it selects, so 0.24 is written
		// back as 0.24f rather than as a band edge.
		EXPECT_EQ (modeOf (h.state ()), static_cast<float> (c.value)) << c.value;
		h.settle ();
		EXPECT_EQ (h.path (), c.path) << c.value;
	}
}

// Both queues in one block take effect. Bypass masks the fast mode while it is on, and a later
// block that only turns bypass off reveals fast with no new mode point.
TEST (ProcessorParameters, BypassAndModeInOneBlockBothApply)
{
	ProcessorHarness h;
	h.changes ().add (kCorrectionModeId, 1.0);
	h.changes ().add (kBypassId, 1.0);
	h.runBlock ();
	h.settle ();
	EXPECT_EQ (h.path (), "bypass");
	h.changes ().add (kBypassId, 0.0);
	h.runBlock ();
	h.settle ();
	EXPECT_EQ (h.path (), "fast");
}

/** Hosts playing back automation (Ardour among them) send every automated
    parameter's value in every block, changed or not: the output must settle
    on the path in force, not stay faded down. */
TEST (ProcessorParameters, ValuesRepeatedInEveryBlockCrossfadeOnlyOnChange)
{
	struct Case
	{
		double bypass;
		double mode;
		const char* path;
	};
	const Case cases[] = {
	    {1.0, 0.0, "bypass"},
	    {0.0, 0.0, "bass"},
	    {0.0, 1.0, "fast"},
	};
	for (const Case& c : cases)
	{
		ProcessorHarness h;
		// Counts the whole blocks that fit into 0.3 seconds, with integer division dropping any
		// remainder. For example, at 48000 Hz with 480-sample blocks this gives 14400 / 480 = 30
		// blocks.
		const int blocks = static_cast<int> (0.3f * h.rate) / h.blockSize;
		for (int block = 0; block < blocks; ++block)
		{
			h.changes ().add (kBypassId, c.bypass);
			h.changes ().add (kCorrectionModeId, c.mode);
			h.runBlock ();
		}
		// The same values are queued again, so the changes still pending when path() is read
		// repeat the values in force, as such a host would send them.
		h.changes ().add (kBypassId, c.bypass);
		h.changes ().add (kCorrectionModeId, c.mode);
		EXPECT_EQ (h.path (), c.path) << c.bypass << " " << c.mode;
	}
}

/** Each case hands the processor a queue it must skip; a twin without it
    must produce the same audio and the same state. */
TEST (ProcessorParameters, QueuesThatCarryNothingUsableChangeNothing)
{
	struct Case
	{
		const char* what;
		void (*fill) (hostkit::ParameterChanges&);
	};
	// The four rows are a point for parameter id 2, an empty bypass queue, a null queue entry, and
	// a queue whose last point cannot be read.
	const Case cases[] = {
	    {"other parameter id", [] (hostkit::ParameterChanges& c) { c.add (2, 1.0); }},
	    {"queue without points", [] (hostkit::ParameterChanges& c) { c.queue (kBypassId); }},
	    {"null queue", [] (hostkit::ParameterChanges& c) { c.append (nullptr); }},
	    {"unreadable last point",
	     [] (hostkit::ParameterChanges& c) {
		     // owned adopts the single reference that new creates, without adding another.
		     auto queue = owned (new UnreadableLastPoint (kBypassId));
		     // The readable first point would turn bypass on. Since the expected path stays bass,
		     // the processor must not fall back to it when the last point fails.
		     queue->add (0, 1.0);
		     queue->add (5, 1.0);
		     c.append (queue);
	     }},
	};
	for (const Case& c : cases)
	{
		// The twin gets no changes at all, so any difference in output or state can only come from
		// the skipped queue.
		ProcessorHarness tested, twin;
		c.fill (tested.changes ());
		// The block must still answer kResultOk: the unusable queue is skipped rather than failing
		// the whole call.
		EXPECT_EQ (tested.runBlock (), kResultOk) << c.what;
		twin.runBlock ();
		EXPECT_EQ (tested.mainOutput (), twin.mainOutput ()) << c.what;
		EXPECT_EQ (tested.state (), twin.state ()) << c.what;
		EXPECT_EQ (tested.path (), "bass") << c.what;
	}
}

} // namespace
