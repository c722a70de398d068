/*
 * Tests hostkit::RunLoop: which registrations it refuses, how runReadyHandlers polls registered
 * descriptors beside the caller's own, and how timers run when due or all at once. Handler logs
 * each call into a shared vector and can run a callback that unregisters another handler during a
 * pass. The tests use this to check that the loop skips a handler removed by the one called before
 * it.
 */
#include "tools/hostkit/run_loop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace Steinberg;

/** An event and timer handler that logs its calls and then runs `then`. */
struct Handler : Linux::IEventHandler, Linux::ITimerHandler
{
	Handler (std::string name, std::vector<std::string>& log) : name (std::move (name)), log (log) {}

	void PLUGIN_API onFDIsSet (Linux::FileDescriptor) override { called ("fd"); }
	void PLUGIN_API onTimer () override { called ("timer"); }
	// The log entry is written before then runs, so the log stays in call order even when then
	// changes the loop.
	void called (const char* what)
	{
		log.push_back (name + " " + what);
		if (then)
			then ();
	}

	// Handlers live on the test's stack, so reference counting does nothing and no interface is
	// offered.
	tresult PLUGIN_API queryInterface (const TUID, void** obj) override
	{
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return 1; }
	uint32 PLUGIN_API release () override { return 1; }

	std::string name;
	std::vector<std::string>& log;
	std::function<void ()> then;
};

/** A pipe with one byte waiting, so its read end polls readable. */
struct ReadablePipe
{
	ReadablePipe ()
	{
		EXPECT_EQ (pipe (fds), 0);
		// The byte is never read, so the read end stays readable for every later poll in the test.
		EXPECT_EQ (write (fds[1], "x", 1), 1);
	}
	~ReadablePipe ()
	{
		close (fds[0]);
		close (fds[1]);
	}
	int readEnd () const { return fds[0]; }
	int fds[2] {-1, -1};
};

TEST (RunLoop, RefusesWhatItCannotRunAndCountsWhatItHolds)
{
	hostkit::RunLoop loop;
	std::vector<std::string> log;
	Handler handler ("a", log);
	EXPECT_EQ (loop.registerEventHandler (nullptr, 0), kInvalidArgument);
	EXPECT_EQ (loop.registerEventHandler (&handler, -1), kInvalidArgument);
	EXPECT_EQ (loop.registerTimer (nullptr, 10), kInvalidArgument);
	EXPECT_EQ (loop.registerTimer (&handler, 0), kInvalidArgument);
	// Unregistering a handler the loop does not hold answers kResultFalse rather than an argument
	// error.
	EXPECT_EQ (loop.unregisterEventHandler (&handler), kResultFalse);
	EXPECT_EQ (loop.unregisterTimer (&handler), kResultFalse);

	EXPECT_EQ (loop.registerEventHandler (&handler, 0), kResultOk);
	EXPECT_EQ (loop.registerTimer (&handler, 10), kResultOk);
	EXPECT_EQ (loop.eventHandlerCount (), 1u);
	EXPECT_EQ (loop.timerCount (), 1u);
	EXPECT_EQ (loop.unregisterEventHandler (&handler), kResultOk);
	EXPECT_EQ (loop.unregisterTimer (&handler), kResultOk);
	EXPECT_EQ (loop.eventHandlerCount (), 0u);
	EXPECT_EQ (loop.timerCount (), 0u);
}

TEST (RunLoop, CallsReadableHandlersStillRegisteredAndReportsTheCallersOwn)
{
	hostkit::RunLoop loop;
	std::vector<std::string> log;
	Handler first ("first", log), second ("second", log);
	ReadablePipe readable, own;
	int idle[2];
	ASSERT_EQ (pipe (idle), 0);
	loop.registerEventHandler (&first, readable.readEnd ());
	// Two handlers on the same descriptor are both called, in the order they were registered.
	loop.registerEventHandler (&second, readable.readEnd ());
	Handler quiet ("quiet", log);
	loop.registerEventHandler (&quiet, idle[0]);

	// The caller's descriptors are polled in the same pass and their revents are filled in: the
	// idle pipe shows no POLLIN and own's pipe does, though no handler is registered on own.
	std::vector<pollfd> ownFds {{idle[0], POLLIN, 0}, {own.readEnd (), POLLIN, 0}};
	EXPECT_TRUE (loop.runReadyHandlers (0, ownFds));
	EXPECT_EQ (log, (std::vector<std::string> {"first fd", "second fd"}));
	EXPECT_FALSE (ownFds[0].revents & POLLIN);
	EXPECT_TRUE (ownFds[1].revents & POLLIN);

	log.clear ();
	// second's descriptor is still readable, so only the unregistration keeps it from being
	// called.
	first.then = [&] () { loop.unregisterEventHandler (&second); };
	EXPECT_TRUE (loop.runReadyHandlers (0));
	EXPECT_EQ (log, (std::vector<std::string> {"first fd"})) << "unregistered by the handler before it";
	close (idle[0]);
	close (idle[1]);
}

TEST (RunLoop, RunsTimersWhenDueOrAllAtOnceAndSkipsOnesUnregisteredMeanwhile)
{
	using std::chrono::milliseconds;
	hostkit::RunLoop loop;
	std::vector<std::string> log;
	Handler fast ("fast", log), slow ("slow", log);
	loop.registerTimer (&fast, 1);
	loop.registerTimer (&slow, 60000);
	// fast falls due within 1 ms, under the 500 ms cap; a zero cap gives zero.
	EXPECT_LE (loop.untilNextTimer (milliseconds (500)), milliseconds (1));
	EXPECT_EQ (loop.untilNextTimer (milliseconds (0)), milliseconds (0));

	// After 2 ms only fast, with its 1 ms period, is due; slow's 60000 ms are not.
	std::this_thread::sleep_for (milliseconds (2));
	loop.runDueTimers ();
	EXPECT_EQ (log, (std::vector<std::string> {"fast timer"}));

	log.clear ();
	// runEveryTimer ignores due times and calls both timers.
	loop.runEveryTimer ();
	EXPECT_EQ (log, (std::vector<std::string> {"fast timer", "slow timer"}));

	log.clear ();
	fast.then = [&] () { loop.unregisterTimer (&slow); };
	loop.runEveryTimer ();
	EXPECT_EQ (log, (std::vector<std::string> {"fast timer"})) << "unregistered by the timer before it";
}

} // namespace
