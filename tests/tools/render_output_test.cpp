// quorvel-host render end to end: the streamed output, sample for sample,
// against the whole-clip rendering the host has always done.
#include "render_fixture.h"

#include "tools/host/signal_stats.h"
#include "tools/host/state_file.h"

#include <cstdlib>
#include <cstring>

using namespace tools_test;

namespace {

/** An automation point as typed on the command line, e.g. --mode fast@0.12345. */
struct Point
{
	// All three fields are kept as text, so the same strings build both the command-line argument
	// and the expected change.
	const char* option;
	const char* value;
	const char* seconds;
};

// strtod gives 0 for text it cannot parse. Any option other than "--bypass" is treated as the
// mode. For the bypass, "on" gives kOn and any other word kOff; for the mode, any word other than
// "fast" or "medium" gives kBass. Example: {"--mode", "medium", "0.5032"} becomes {0.5032,
// kModeId, 0.5}.
host::ParameterChange changeOf (const Point& point)
{
	const double seconds = std::strtod (point.seconds, nullptr);
	const std::string value = point.value;
	if (std::string (point.option) == "--bypass")
		return {seconds, kBypassId, value == "on" ? kOn : kOff};
	return {seconds, kModeId, value == "fast" ? kFast : value == "medium" ? kMedium : kBass};
}

struct OutputCase
{
	const char* name;
	double sampleRate;
	std::size_t channels;
	std::size_t frames;
	int format;
	int blockSize; ///< 0: the host's default
	std::vector<Point> points;
};

// referenceRender uses this size for cases whose blockSize is 0, so it has to equal the host's
// default for the bit-for-bit match to hold.
constexpr int kDefaultBlockSize = 512;

// First case: 0.12499 s × 48000 = 5999.52, which rounds to 6000, the first frame of block 60.
// 0.5031 and 0.5032 give frames 24149 and 24154, both in block 241. 62400 frames last 1.3 s, so
// the point at 99 s lies past the end. Third case: 67201 = 131 × 512 + 129, so the last block
// holds 129 frames.
const OutputCase outputCases[] = {
    {"stereo float, small blocks; points inside blocks, two in one block, one rounded up to the next block, one on "
     "the edge of a read, one past the end",
     48000., 2, 62400, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 100,
     {{"--mode", "fast", "0.12499"},
      {"--bypass", "on", "0.16875"},
      {"--bypass", "off", "0.5031"},
      {"--mode", "medium", "0.5032"},
      {"--mode", "bass", "99"}}},
    {"mono 16-bit, blocks longer than a read",
     44100., 1, 88200, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 10000,
     {{"--mode", "fast", "0.3333"}, {"--bypass", "on", "0.9"}, {"--bypass", "off", "1.5"}}},
    {"stereo float, default blocks, a last block cut short",
     96000., 2, 67201, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0,
     {{"--mode", "medium", "0.011"}, {"--bypass", "on", "0.69"}}},
};

/** The "DC in  DC out" figures of one channel as the host prints them. */
std::string dcFigures (const host::AudioClip& input, const host::AudioClip& output, std::size_t channel)
{
	char text[64];
	// Both DC values are printed with a sign and six decimals, separated by two spaces; the test
	// looks for this exact text in the host's output.
	std::snprintf (text, sizeof (text), "%+.6f  %+.6f", host::statsOf (input.channels[channel]).dc,
	               host::statsOf (output.channels[channel]).dc);
	return text;
}

// ASSERT failures in this helper return from the helper only. The size checks run first, so memcmp
// never reads past the shorter channel; because the comparison is byte-wise, even +0 against -0
// counts as a difference.
void expectSameSamples (const host::AudioClip& actual, const host::AudioClip& expected)
{
	ASSERT_EQ (actual.sampleRate, expected.sampleRate);
	ASSERT_EQ (actual.channels.size (), expected.channels.size ());
	for (std::size_t c = 0; c < expected.channels.size (); ++c)
	{
		ASSERT_EQ (actual.channels[c].size (), expected.channels[c].size ()) << "channel " << c;
		EXPECT_EQ (std::memcmp (actual.channels[c].data (), expected.channels[c].data (),
		                        expected.channels[c].size () * sizeof (float)),
		           0)
		    << "channel " << c << " differs";
	}
}

class RenderOutput : public RenderTest
{
};

} // namespace

TEST_F (RenderOutput, StreamedOutputMatchesTheWholeClipRenderingBitForBit)
{
	for (const auto& test : outputCases)
	{
		SCOPED_TRACE (test.name);
		const std::string in = pathOf ("in.wav"), out = pathOf ("out.wav");
		ASSERT_TRUE (writeSoundFile (in, testSignal (test.sampleRate, test.channels, test.frames), test.format));
		// Reading the file back gives the reference the same samples the host reads, which
		// includes the 16-bit quantisation of the mono case.
		const host::AudioClip input = readSoundFile (in);

		std::vector<std::string> arguments {"render", bundlePath (), in, out};
		std::vector<host::ParameterChange> changes;
		for (const auto& point : test.points)
		{
			// Each point is passed as option then "value@seconds", built from the same strings
			// that changeOf parses.
			arguments.insert (arguments.end (), {point.option, std::string (point.value) + "@" + point.seconds});
			changes.push_back (changeOf (point));
		}
		if (test.blockSize > 0)
			arguments.insert (arguments.end (), {"--block", std::to_string (test.blockSize)});
		const CommandResult result = runHost (arguments);
		ASSERT_EQ (result.status, 0) << result.output;

		const host::AudioClip expected =
		    referenceRender (input, changes, test.blockSize > 0 ? test.blockSize : kDefaultBlockSize);
		expectSameSamples (readSoundFile (out), expected);
		// The DC figures come from the whole expected output, so finding them in the host's output
		// shows that its statistics cover the entire file and not only its last read.
		for (std::size_t c = 0; c < test.channels; ++c)
			EXPECT_NE (result.output.find (dcFigures (input, expected, c)), std::string::npos)
			    << "the figures cover the whole file\n"
			    << result.output;
	}
}

TEST_F (RenderOutput, SavedStateIsTheInstancesAndLoadsIntoTheNextRender)
{
	const std::string in = pathOf ("in.wav"), state = pathOf ("take.qvhs");
	ASSERT_TRUE (writeSoundFile (in, testSignal (48000., 2, 48000), SF_FORMAT_WAV | SF_FORMAT_FLOAT));
	const host::AudioClip input = readSoundFile (in);

	// The host is given no output file here, only the state file to save.
	CommandResult result = runHost ({"render", bundlePath (), in, "--mode", "fast@0.1", "--save-state", state});
	ASSERT_EQ (result.status, 0) << result.output;
	SavedStates expectedState;
	// A reference render with the same single change captures the states the host should have
	// written.
	referenceRender (input, {{0.1, kModeId, kFast}}, kDefaultBlockSize, nullptr, &expectedState);
	SavedStates saved;
	std::string error;
	ASSERT_TRUE (host::loadStateFile (state, saved.processor, saved.controller, error)) << error;
	EXPECT_EQ (saved.processor, expectedState.processor);
	EXPECT_EQ (saved.controller, expectedState.controller);

	result = runHost ({"render", bundlePath (), in, pathOf ("out.wav"), "--load-state", state});
	ASSERT_EQ (result.status, 0) << result.output;
	// The second render loads the saved state and has no changes, so it must match a reference
	// that was restored from those same bytes.
	expectSameSamples (readSoundFile (pathOf ("out.wav")), referenceRender (input, {}, kDefaultBlockSize, &saved));
}

TEST_F (RenderOutput, ShortFilesReportTheSettledDcOfWhatThereIs)
{
	struct ShortCase
	{
		const char* name;
		double sampleRate;
		std::size_t frames;
		std::size_t window; ///< the last frames the settled DC covers; 0: none, "n/a"
	};
	const ShortCase cases[] = {
	    {"1 Hz: a window of less than a frame still holds the last frame", 1., 3, 1},
	    {"shorter than the window", 48000., 100, 100},
	    {"empty", 48000., 0, 0},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE (test.name);
		const std::string in = pathOf ("short.wav");
		ASSERT_TRUE (writeSoundFile (in, testSignal (test.sampleRate, 1, test.frames), SF_FORMAT_WAV | SF_FORMAT_FLOAT));
		const CommandResult result = runHost ({"render", bundlePath (), in});
		ASSERT_EQ (result.status, 0) << result.output;
		EXPECT_EQ (result.output.find ("-588"), std::string::npos) << result.output;
		std::string settled = "n/a";
		if (test.window > 0)
		{
			// Only cases with a window need the rendered output; the empty case expects the text
			// "n/a".
			const host::AudioClip output = referenceRender (readSoundFile (in), {}, kDefaultBlockSize);
			char text[32];
			// The settled DC covers the last `window` frames. In the 1 Hz case, 3 frames with a
			// window of 1 gives the range [2, 3).
			std::snprintf (text, sizeof (text), "%+.3e",
			               host::statsOf (output.channels[0], test.frames - test.window, test.frames).dc);
			settled = text;
		}
		// The figure is searched for with three spaces in front of it.
		EXPECT_NE (result.output.find ("   " + settled), std::string::npos) << result.output;
	}
}

TEST_F (RenderOutput, AFileRenderedOntoItselfIsReplacedByTheWholeOutput)
{
	const std::string path = pathOf ("take.wav");
	ASSERT_TRUE (writeSoundFile (path, testSignal (48000., 2, 30000), SF_FORMAT_WAV | SF_FORMAT_FLOAT));
	const host::AudioClip input = readSoundFile (path);

	const CommandResult result = runHost ({"render", bundlePath (), path, path, "--block", "64"});
	ASSERT_EQ (result.status, 0) << result.output;
	// The expected output comes from the input read before the render. The folder must then hold
	// only take.wav, which shows that nothing else is left beside it.
	expectSameSamples (readSoundFile (path), referenceRender (input, {}, 64));
	EXPECT_EQ (folderEntries (), std::vector<std::string> {"take.wav"});
}
