// quorvel-host render end to end: outputs appear whole or not at all, and
// every failure to write one ends the command with a non-zero status.
#include "render_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

using namespace tools_test;

namespace {

// Marker content for a file that existed before; finding it afterwards shows the file was left
// untouched.
const std::string kOldContent = "the file as it was before";

std::string contentOf (const std::string& path)
{
	std::ifstream in (path, std::ios::binary);
	return {std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char> ()};
}

class RenderFailures : public RenderTest
{
protected:
	void SetUp () override
	{
		RenderTest::SetUp ();
		input = pathOf ("in.wav");
		// One second of 48 kHz stereo float WAV serves as input to every test.
		ASSERT_TRUE (writeSoundFile (input, testSignal (48000., 2, 48000), SF_FORMAT_WAV | SF_FORMAT_FLOAT));
	}

	void writeOldFile (const std::string& path, mode_t mode)
	{
		// The mode is set after writing, so a mode such as 0640 does not get in the way of the
		// write.
		std::ofstream (path, std::ios::binary) << kOldContent;
		chmod (path.c_str (), mode);
	}

	std::string input;
};

} // namespace

TEST_F (RenderFailures, AFullDeviceFailsTheCommand)
{
	struct Case
	{
		const char* name;
		std::vector<std::string> arguments;
	};
	// /dev/full opens but fails every write for lack of space, so each case makes a different
	// output fail to write.
	const Case cases[] = {
	    {"sound output", {"/dev/full"}},
	    {"state output", {"--save-state", "/dev/full"}},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE (test.name);
		std::vector<std::string> arguments {"render", bundlePath (), input};
		arguments.insert (arguments.end (), test.arguments.begin (), test.arguments.end ());
		const CommandResult result = runHost (arguments);
		EXPECT_NE (result.status, 0) << result.output;
		EXPECT_NE (result.output.find ("quorvel-host: cannot write /dev/full"), std::string::npos) << result.output;
		// Neither case may report a saved state.
		EXPECT_EQ (result.output.find ("saved the state"), std::string::npos) << result.output;
	}
}

TEST_F (RenderFailures, AFileSizeLimitLeavesTheOldFileAndNoTemporaryOne)
{
	struct Case
	{
		const char* name;
		std::vector<std::string> arguments;
		const char* target;
		long limit; ///< bytes a file may grow to
	};
	// The sound case lets 64 KiB through, so the write fails part-way; the state case allows no
	// byte at all.
	const Case cases[] = {
	    {"sound output cut in the middle", {"out.wav"}, "out.wav", 64 * 1024},
	    {"state output of no byte", {"--save-state", "take.qvhs"}, "take.qvhs", 0},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE (test.name);
		writeOldFile (pathOf (test.target), 0644);
		std::vector<std::string> arguments {"render", bundlePath (), input};
		for (const auto& argument : test.arguments)
			arguments.push_back (argument.find ('.') != std::string::npos ? pathOf (argument) : argument);
		const CommandResult result = runHost (arguments, {test.limit});
		EXPECT_NE (result.status, 0) << result.output;
		EXPECT_NE (result.output.find ("File too large"), std::string::npos) << result.output;
		EXPECT_TRUE (contentOf (pathOf (test.target)) == kOldContent) << "the old file is kept";
		// Only the input and the old file may remain, so no temporary file is left beside the
		// target.
		EXPECT_EQ (folderEntries (), (std::vector<std::string> {"in.wav", test.target}));
		// Removed so the next case starts with only in.wav besides its own target.
		std::remove (pathOf (test.target).c_str ());
	}
}

TEST_F (RenderFailures, AStateFileThatCannotBeReadFailsBeforeRendering)
{
	const std::string oversize = pathOf ("big.qvhs");
	{
		std::ofstream out (oversize, std::ios::binary);
		const std::string twoEmptyBlocks (8, '\0');
		// 4 + 8 + (1048576 + 1 - 12) = 1048577 bytes, one over 1 MiB.
		out << "QVHS" << twoEmptyBlocks << std::string (1024 * 1024 + 1 - 12, '\0'); // one byte over 1 MiB
	}
	struct Case
	{
		const char* name;
		std::string path;
		std::string message;
	};
	// A folder fails on reading, /dev/zero never ends and so passes the size limit, and the file
	// is over by one byte.
	const Case cases[] = {
	    {"folder", folder, "cannot read the state file " + folder + ": Is a directory"},
	    {"device without end", "/dev/zero", "the state file /dev/zero is larger than 1 MiB"},
	    {"file one byte over 1 MiB", oversize, "the state file " + oversize + " is larger than 1 MiB"},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE (test.name);
		const CommandResult result = runHost ({"render", bundlePath (), input, "--load-state", test.path});
		// Status must be exactly 1 for these load failures.
		EXPECT_EQ (result.status, 1) << result.output;
		EXPECT_NE (result.output.find ("quorvel-host: " + test.message), std::string::npos) << result.output;
		// Without DC in figures the command stopped before rendering.
		EXPECT_EQ (result.output.find ("DC in"), std::string::npos) << "no figures for a render that did not happen";
	}
}

TEST_F (RenderFailures, AMissingFolderFailsBeforeRendering)
{
	const CommandResult result = runHost ({"render", bundlePath (), input, pathOf ("missing/out.wav")});
	EXPECT_NE (result.status, 0);
	EXPECT_NE (result.output.find ("cannot write " + pathOf ("missing/out.wav") + ": No such file or directory"),
	           std::string::npos)
	    << result.output;
	EXPECT_EQ (result.output.find ("DC in"), std::string::npos) << "no figures for a render that did not happen";
}

TEST_F (RenderFailures, AReplacedFileKeepsItsPermissionsAndTheLinkToIt)
{
	const std::string target = pathOf ("take.wav"), link = pathOf ("link.wav");
	writeOldFile (target, 0640);
	ASSERT_EQ (symlink (target.c_str (), link.c_str ()), 0);

	// The render writes through the link, so the target gets the new content.
	const CommandResult result = runHost ({"render", bundlePath (), input, link, "--save-state", pathOf ("s.qvhs")});
	ASSERT_EQ (result.status, 0) << result.output;

	struct stat linkStatus {}, targetStatus {};
	ASSERT_EQ (lstat (link.c_str (), &linkStatus), 0);
	EXPECT_TRUE (S_ISLNK (linkStatus.st_mode));
	ASSERT_EQ (stat (target.c_str (), &targetStatus), 0);
	// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
	// type.
	EXPECT_EQ (targetStatus.st_mode & 07777, 0640u);
	// 48000 frames, the whole input, shows the target holds the new render.
	EXPECT_EQ (readSoundFile (target).frames (), 48000u);
	EXPECT_EQ (folderEntries (), (std::vector<std::string> {"in.wav", "link.wav", "s.qvhs", "take.wav"}));
}

TEST_F (RenderFailures, ADeviceThatTakesEverythingIsWrittenInPlace)
{
	// /dev/null takes every write, so both outputs succeed on the device itself.
	const CommandResult result = runHost ({"render", bundlePath (), input, "/dev/null", "--save-state", "/dev/null"});
	EXPECT_EQ (result.status, 0) << result.output;
	EXPECT_NE (result.output.find ("saved the state to /dev/null"), std::string::npos) << result.output;
}
