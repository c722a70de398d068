/*
 * Checks the module lifecycle. File-scope ModuleInitializer and ModuleTerminator objects register
 * callbacks when the program loads; ModuleEntry and InitDll each count a load, and ExitDll and
 * ModuleExit each drop one. The initialisers run in declaration order on the first load and the
 * terminators on the last unload, and `calls` records that order.
 */
#include "vstlayer/vst/module_entry.h"
#include "vstlayer/vst/module_init.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> calls;

Steinberg::ModuleInitializer firstInit ([] { calls.push_back ("init 1"); });
Steinberg::ModuleTerminator firstExit ([] { calls.push_back ("exit 1"); });
Steinberg::ModuleInitializer secondInit ([] { calls.push_back ("init 2"); });
Steinberg::ModuleTerminator secondExit ([] { calls.push_back ("exit 2"); });

} // namespace

TEST (ModuleInit, RunsInitialisersOnFirstLoadAndTerminatorsOnLastUnload)
{
	calls.clear ();
	int handleObject = 0;
	EXPECT_FALSE (ExitDll ()) << "an unload without a load";

	EXPECT_TRUE (ModuleEntry (&handleObject));
	// ModuleEntry stores the handle it is given, and ModuleExit clears it again on the last
	// unload.
	EXPECT_EQ (Steinberg::getPlatformModuleHandle (), &handleObject);
	EXPECT_TRUE (InitDll ());
	EXPECT_EQ (calls, (std::vector<std::string> {"init 1", "init 2"}));

	EXPECT_TRUE (ExitDll ());
	// ModuleEntry and InitDll count as two loads, so one ExitDll still leaves one counted, and no
	// terminator runs yet.
	EXPECT_EQ (calls.size (), 2u) << "one load is still counted";
	EXPECT_TRUE (ModuleExit ());
	EXPECT_EQ (calls, (std::vector<std::string> {"init 1", "init 2", "exit 1", "exit 2"}));
	EXPECT_EQ (Steinberg::getPlatformModuleHandle (), nullptr);
	EXPECT_FALSE (ModuleExit ());

	EXPECT_TRUE (InitDll ());
	EXPECT_EQ (calls.size (), 6u) << "a new first load initialises again";
	EXPECT_TRUE (ExitDll ());
}

TEST (ModuleInit, ModuleDirectoryIsTheFolderOfTheLoadedFile)
{
	char exe[4096] = {};
	const auto length = readlink ("/proc/self/exe", exe, sizeof (exe) - 1);
	ASSERT_GT (length, 0);
	std::string expected (exe, static_cast<size_t> (length));
	// Cutting the string at the last slash removes the file name, leaving the folder of the
	// running executable.
	expected.erase (expected.rfind ('/'));
	EXPECT_EQ (Steinberg::getModuleDirectory (), expected);
}
