/*
 * Runs the plug-in's audio processor. It declares the buses, keeps bypass and the mode's
 * normalized value as the engine's own copies, and drives the DC offset filter with them. Each
 * process call and each setActive first takes in a restore offered by setState through the
 * exchange. process then applies the block's parameter queues and publishes the resulting values,
 * so getState on the main thread reads them without touching the engine. Channel counts come from
 * setBusArrangements and are checked again in each block against the buffers the host passes. The
 * mode reaches the filter as an index from ParameterDefaults::toPlain, or as the default index for
 * a value that has none.
 */
#include "source/processor/vell_processor.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "source/processor/class_ids.h"
#include "source/processor/parameter_ids.h"
#include "source/processor/processor_state.h"
#include "vstlayer/vst/text_messages.h"

#include <bitset>
#include <cmath>
#include <new>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

int32 channelCountOf (SpeakerArrangement arrangement)
{
	// A speaker arrangement is a bit mask with one bit per speaker, so its set bits count the
	// channels: a stereo mask has two.
	return static_cast<int32> (std::bitset<64> (arrangement).count ());
}

/** The channel count of a side's first arrangement; 0 when the side offers none. */
int32 firstChannelCount (const SpeakerArrangement* arrangements, int32 count)
{
	// Both the count and the pointer are checked, so zero arrangements or a null array give 0
	// channels without a read.
	return (count >= 1 && arrangements) ? channelCountOf (arrangements[0]) : 0;
}

/** A bus the engine may run on: no channels, or a buffer for each of its channels. */
bool canRun (const AudioBusBuffers& bus)
{
	// A bus with zero or negative channels has no buffer pointers to check.
	if (bus.numChannels <= 0)
		return true;
	if (!bus.channelBuffers32)
		return false;
	for (int32 channel = 0; channel < bus.numChannels; ++channel)
		if (!bus.channelBuffers32[channel])
			return false;
	return true;
}

} // namespace

// Members initialize in declaration order (defaults, filter, bypass, modeNormalized, exchange),
// which lets bypass and modeNormalized read defaults and lets exchange start from both; the mode
// starts at toNormalized (0) = 0.
VellProcessor::VellProcessor ()
: bypass (defaults.bypassDefault),
  modeNormalized (defaults.toNormalized (defaults.modeDefault)),
  exchange ({bypass, modeNormalized}),
  knownInputChannels (0),
  knownOutputChannels (0)
{
	setControllerClass (VellControllerClassId);
}

VellProcessor::~VellProcessor () = default;

FUnknown* VellProcessor::createInstance (void* /*context*/)
{
	return static_cast<IAudioProcessor*> (new (std::nothrow) VellProcessor);
}

int32 VellProcessor::modeIndex () const
{
	// A value without an index (not a number, infinite, or so far outside
	// [0, 1] that its index leaves int32) runs the default mode; the value
	// itself is kept as it came.
	const float index = defaults.toPlain (modeNormalized);
	// The comparison is exact because toPlain returns that very constant; the default 0.f becomes
	// index 0.
	if (index == kNoModeIndex)
		return static_cast<int32> (defaults.modeDefault);
	return static_cast<int32> (index);
}

tresult PLUGIN_API VellProcessor::initialize (FUnknown* context)
{
	const tresult result = AudioEffect::initialize (context);
	if (result != kResultOk)
		return result;

	// Buses are indexed in the order they are added, so the main stereo input and output become
	// data.inputs[0] and data.outputs[0] in process; the aux input comes second and starts
	// inactive.
	addAudioInput (STR16 ("Stereo In"), SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
	addAudioOutput (STR16 ("Stereo Out"), SpeakerArr::kStereo, kMain, BusInfo::kDefaultActive);
	addAudioInput (STR16 ("Stereo Aux In"), SpeakerArr::kStereo, kAux, 0);

	// The rate is whatever processSetup holds at initialize; setupProcessing passes the host's
	// rate later.
	filter.setSampleRate (static_cast<float> (processSetup.sampleRate));
	// The engine starts at the constructor's values without a crossfade.
	applyValuesAtOnce ();
	return kResultOk;
}

tresult PLUGIN_API VellProcessor::terminate ()
{
	return AudioEffect::terminate ();
}

tresult PLUGIN_API VellProcessor::setActive (TBool state)
{
	TextMessage::send (*this, state ? "VellProcessor::setActive (true)" : "VellProcessor::setActive (false)");
	// setActive never runs beside process, so it may take a waiting restore into the engine
	// itself; the publish then retires that restore, and current () answers from the published
	// values from then on.
	const ProcessorStateExchange::Restore restore = bringInWaitingRestore ();
	exchange.publish (valuesInForce (), restore);
	return AudioEffect::setActive (state);
}

tresult PLUGIN_API VellProcessor::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                      SpeakerArrangement* outputs, int32 numOuts)
{
	const tresult result = AudioEffect::setBusArrangements (inputs, numIns, outputs, numOuts);

	const int32 inputCount = firstChannelCount (inputs, numIns);
	const int32 outputCount = firstChannelCount (outputs, numOuts);
	filter.setInputChannelCount (inputCount);
	filter.setOutputChannelCount (outputCount);
	// Recording the counts here means trackChannelCounts in process calls the filter only when a
	// block's buffers disagree with them.
	knownInputChannels = inputCount;
	knownOutputChannels = outputCount;
	return result;
}

tresult PLUGIN_API VellProcessor::canProcessSampleSize (int32 symbolicSampleSize)
{
	return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VellProcessor::setupProcessing (ProcessSetup& setup)
{
	filter.setSampleRate (static_cast<float> (setup.sampleRate));
	return AudioEffect::setupProcessing (setup);
}

tresult PLUGIN_API VellProcessor::process (ProcessData& data)
{
	// A restore comes first, then this block's parameter points, so a point in the same block
	// overrides the restore. The publish follows both, so getState sees the values this block runs
	// with, and the restore is retired only once they include it.
	const ProcessorStateExchange::Restore restore = bringInWaitingRestore ();
	if (data.inputParameterChanges)
		applyParameterChanges (*data.inputParameterChanges);
	exchange.publish (valuesInForce (), restore);

	// A call without main buses still took its parameters above; no buffer is touched.
	if (data.numInputs <= 0 || data.numOutputs <= 0 || !data.inputs || !data.outputs)
		return kResultOk;

	AudioBusBuffers& input = data.inputs[0];
	AudioBusBuffers& output = data.outputs[0];
	// A numSamples of 0 still reaches the filter; a negative count or a bus without a pointer for
	// every channel stops here.
	if (data.numSamples < 0 || !canRun (input) || !canRun (output))
		return kResultOk;

	// A count is passed on only when it differs from the last one passed, so the filter's
	// allocating reconfiguration happens only when the host changes the count.
	trackChannelCounts (input.numChannels, output.numChannels);
	filter.process (input.channelBuffers32, output.channelBuffers32, data.numSamples);
	return kResultOk;
}

ProcessorStateExchange::Restore VellProcessor::bringInWaitingRestore ()
{
	const ProcessorStateExchange::Restore restore = exchange.waitingRestore ();
	// Both fields are overwritten together from one word and the engine switches at once. With no
	// restore waiting the fields stay as they are, and the returned Restore carries waiting =
	// false, so publish retires nothing.
	if (restore.waiting)
	{
		bypass = restore.values.bypass;
		modeNormalized = restore.values.modeNormalized;
		applyValuesAtOnce ();
	}
	return restore;
}

void VellProcessor::applyValuesAtOnce ()
{
	filter.setBypass (bypass);
	filter.setMode (modeIndex ());
	filter.applyChange ();
}

ProcessorStateExchange::Values VellProcessor::valuesInForce () const
{
	return {bypass, modeNormalized};
}

void VellProcessor::applyParameterChanges (IParameterChanges& changes)
{
	const int32 queueCount = changes.getParameterCount ();
	// Only each queue's last point counts, so a ramp within a block lands on its final value.
	// Unknown IDs, empty or null queues, failed reads and NaN points leave the values as they
	// were.
	for (int32 i = 0; i < queueCount; ++i)
	{
		IParamValueQueue* queue = changes.getParameterData (i);
		if (!queue)
			continue;
		const int32 pointCount = queue->getPointCount ();
		const ParamID id = queue->getParameterId ();
		if ((id != kBypassId && id != kCorrectionModeId) || pointCount <= 0)
			continue;

		int32 sampleOffset = 0;
		ParamValue value = 0.0;
		if (queue->getPoint (pointCount - 1, sampleOffset, value) != kResultOk || std::isnan (value))
			continue;
		if (id == kBypassId)
			applyBypass (value);
		else
			applyMode (value);
	}
}

void VellProcessor::applyBypass (ParamValue value)
{
	// The double is narrowed to float before the comparison: 0.5 itself is off, anything above it,
	// +inf included, is on.
	bypass = static_cast<float> (value) > 0.5f;
	filter.setBypass (bypass);
}

void VellProcessor::applyMode (ParamValue value)
{
	// The value is stored as it came; modeIndex turns it into an index, e.g. 0.3 * 2 + 0.5 = 1.1,
	// index 1.
	modeNormalized = static_cast<float> (value);
	filter.setMode (modeIndex ());
}

void VellProcessor::trackChannelCounts (int32 inputCount, int32 outputCount)
{
	if (inputCount != knownInputChannels)
	{
		filter.setInputChannelCount (inputCount);
		knownInputChannels = inputCount;
	}
	if (outputCount != knownOutputChannels)
	{
		filter.setOutputChannelCount (outputCount);
		knownOutputChannels = outputCount;
	}
}

tresult PLUGIN_API VellProcessor::getState (IBStream* state)
{
	if (!state)
		return kResultFalse;
	// A stream that refuses or cuts short a write (a full disk, a fixed-size
	// host buffer) must not be reported as a saved state.
	const ProcessorStateExchange::Values values = exchange.current ();
	// The bool is stored as int32 1 or 0.
	return writeProcessorState (*state, {values.bypass ? 1 : 0, values.modeNormalized}) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API VellProcessor::setState (IBStream* state)
{
	ProcessorState restored;
	if (!state || !readProcessorState (*state, restored))
		return kResultFalse;

	// Any positive stored int32 turns bypass on, while 0 and negative values turn it off. The
	// restore only waits in the exchange; the next block, or setActive, applies it.
	exchange.offerRestore ({restored.bypass > 0, restored.modeNormalized});
	return kResultOk;
}
