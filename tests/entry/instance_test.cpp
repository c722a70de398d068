/*
 * A fixture loads the built bundle and creates a host-side PluginInstance for each test.
 * freshInstance replaces it whenever a test needs a new processor and controller. renderDemo
 * starts the instance at the demo clip's rate, renders the clip in 512-sample blocks with the
 * given parameter changes, then stops it. The tests check that processor and controller are
 * connected, that the DC is removed in each mode, that bypass becomes bit-exact once its crossfade
 * ends, that processor state reaches the controller, and that the mode a host displays is the one
 * whose audio is produced.
 */
#include "built_bundle.h"

#include "tools/host/audio_clip.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/renderer.h"
#include "tools/host/signal_stats.h"
#include "tools/hostkit/state_stream.h"

#include <cmath>
#include <cstring>

using namespace Steinberg;
using entry_test::BuiltBundle;

namespace {

constexpr int32 kBlockSize = 512;
// This is the normalized value that turns bypass on.
constexpr double kBypassOn = 1.0;

struct RunningInstance : BuiltBundle
{
	void SetUp () override
	{
		BuiltBundle::SetUp ();
		freshInstance ();
	}

	void freshInstance ()
	{
		// The old instance is released before the new one is created, so two instances never exist
		// at once.
		instance.reset ();
		std::string error;
		instance = host::PluginInstance::create (module->factory (), error);
		ASSERT_TRUE (instance) << error;
	}
	void TearDown () override { instance.reset (); }

	host::AudioClip renderDemo (const std::vector<host::ParameterChange>& changes)
	{
		const host::AudioClip input = host::demoSignal ();
		std::string error;
		// This is EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
		// returning void.
		EXPECT_TRUE (instance->start (input.sampleRate, kBlockSize, error)) << error;
		host::AudioClip output = host::render (*instance, input, changes, kBlockSize);
		instance->stop ();
		return output;
	}

	std::unique_ptr<host::PluginInstance> instance;
};

/** Parameter IDs as the controller reports them, looked up by the host. */
Vst::ParamID bypassId (host::PluginInstance& instance)
{
	return static_cast<Vst::ParamID> (instance.bypassParameterId ());
}

Vst::ParamID modeId (host::PluginInstance& instance)
{
	return static_cast<Vst::ParamID> (instance.parameterIdByTitle (u"Correction Mode"));
}

} // namespace

TEST_F (RunningInstance, ProcessorAndControllerAreConnectedPeers)
{
	// stderr is captured around start alone, so it holds only the activation message passed from
	// processor to controller.
	testing::internal::CaptureStderr ();
	std::string error;
	ASSERT_TRUE (instance->start (48000., kBlockSize, error)) << error;
	const std::string activation = testing::internal::GetCapturedStderr ();
	instance->stop ();
	EXPECT_EQ (activation, "[VellController] received: VellProcessor::setActive (true)\n");

	EXPECT_EQ (bypassId (*instance), 0u);
	EXPECT_EQ (modeId (*instance), 1u);
}

TEST_F (RunningInstance, DemoLosesItsDcInEveryMode)
{
	const host::AudioClip input = host::demoSignal ();
	// Only the last quarter of the clip is measured, after the filter has settled.
	const auto settledFrom = input.frames () * 3 / 4;
	for (const double mode : {0.0, 0.5, 1.0})
	{
		SCOPED_TRACE (mode);
		// Each mode runs on a new instance, so no state carries over from the previous mode.
		freshInstance ();
		const host::AudioClip output = renderDemo ({{0., modeId (*instance), mode}});
		for (const auto& channel : output.channels)
		{
			const host::SignalStats settled = host::statsOf (channel, settledFrom, channel.size ());
			// The DC left over must lie more than 60 dB below 0.25.
			EXPECT_LT (host::decibelsRelative (settled.dc, 0.25), -60.);
			// 0.5 / √2 ≈ 0.354 is the RMS of a sine with amplitude 0.5.
			EXPECT_NEAR (settled.rms, 0.5 / std::sqrt (2.), 0.02) << "the sine passes";
		}
	}
}

TEST_F (RunningInstance, BypassPassesAudioBitForBitOnceItsCrossfadeIsOver)
{
	const host::AudioClip input = host::demoSignal ();
	const host::AudioClip output = renderDemo ({{0., bypassId (*instance), kBypassOn}});
	// This is 0.2 seconds of frames; at 48000 Hz it is 9600.
	const auto crossfadeOver = static_cast<std::size_t> (0.2 * input.sampleRate);
	for (std::size_t c = 0; c < input.channels.size (); ++c)
	{
		SCOPED_TRACE (c);
		// Inside the crossfade the output must differ from the input somewhere.
		EXPECT_NE (std::memcmp (output.channels[c].data (), input.channels[c].data (), crossfadeOver * sizeof (float)), 0)
		    << "the bypass fades in";
		EXPECT_EQ (std::memcmp (output.channels[c].data () + crossfadeOver, input.channels[c].data () + crossfadeOver,
		                        (input.frames () - crossfadeOver) * sizeof (float)),
		           0);
	}
	EXPECT_EQ (instance->controller ().getParamNormalized (bypassId (*instance)), kBypassOn)
	    << "the automation reaches the controller too";
}

TEST_F (RunningInstance, ProcessorStateReachesTheControllerParameters)
{
	const host::Bytes processorState {1, 0, 0, 0, 0, 0, 0, 0x3F}; // bypass on, mode 0.5
	// The second argument is the controller's state.
	ASSERT_TRUE (instance->loadStates (processorState, {0}));
	EXPECT_EQ (instance->controller ().getParamNormalized (0), 1.0);
	EXPECT_EQ (instance->controller ().getParamNormalized (1), 0.5);

	host::Bytes savedProcessor, savedController;
	ASSERT_TRUE (instance->saveStates (savedProcessor, savedController));
	EXPECT_EQ (savedProcessor, processorState);
	// The saved processor state must equal the bytes loaded, and the controller state must come
	// back as the single 0 byte.
	EXPECT_EQ (savedController, host::Bytes {0});

	// A fresh instance mirrors whatever its processor holds.
	freshInstance ();
	// setState reaches only the component here. The controller learns of it only through
	// syncControllerToProcessor.
	ASSERT_TRUE (instance->component ().setState (hostkit::streamOf ({0, 0, 0, 0, 0, 0, 0x80, 0x3F})) == kResultOk);
	ASSERT_TRUE (instance->syncControllerToProcessor ());
	EXPECT_EQ (instance->controller ().getParamNormalized (0), 0.0);
	EXPECT_EQ (instance->controller ().getParamNormalized (1), 1.0);
}

// A host shows the entry that the controller names for a value; the audio must
// be that entry's, bit for bit, for values between the entries too.
TEST_F (RunningInstance, TheModeTheHostShowsIsTheModeThatRuns)
{
	// The values include points between the entries and one exactly on an entry.
	for (const double value : {0.2499, 0.3, 0.7, 0.75})
	{
		SCOPED_TRACE (value);
		Vst::String128 shown {};
		ASSERT_EQ (instance->controller ().getParamStringByValue (modeId (*instance), value, shown), kResultOk);
		Vst::ParamValue entryValue = -1.;
		// The displayed string is turned back into a value, giving the value of the entry that the
		// host shows.
		ASSERT_EQ (instance->controller ().getParamValueByString (modeId (*instance), shown, entryValue), kResultOk);

		const host::AudioClip atValue = renderDemo ({{0., modeId (*instance), value}});
		// A new instance before each render makes both renders start from the same state.
		freshInstance ();
		const host::AudioClip atEntry = renderDemo ({{0., modeId (*instance), entryValue}});
		freshInstance ();
		// The channel vectors are compared element by element, so any difference in a float fails
		// the test.
		EXPECT_TRUE (atValue.channels == atEntry.channels) << "the entry shown has the value " << entryValue;
	}
}
