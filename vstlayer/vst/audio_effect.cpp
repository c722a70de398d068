/*
 * Gives an audio effect its bus lists and process set-up on top of Component. The add* methods
 * append buses that the lists own. The bus-query overrides screen the direction before handing off
 * to Component. setBusArrangements and getBusArrangement touch only the audio lists, through
 * audioBusAt. Processing itself answers kNotImplemented, and messages are handed to TextMessage.
 */
#include "vstlayer/vst/audio_effect.h"

#include "vstlayer/vst/text_messages.h"

namespace Steinberg {
namespace Vst {

namespace {

AudioBus* audioBusAt (BusList& list, int32 index)
{
	if (index < 0 || index >= static_cast<int32> (list.size ()))
		return nullptr;
	// FCast yields null for an entry that is not an AudioBus, so callers treat an event bus like a
	// missing index.
	return FCast<AudioBus> (list.at (index).get ());
}

tresult applyArrangements (BusList& list, const SpeakerArrangement* arrangements, int32 count)
{
	// Buses are set in index order and the loop stops at the first failure; buses already set keep
	// their new arrangement.
	for (int32 index = 0; index < count; ++index)
	{
		AudioBus* bus = audioBusAt (list, index);
		if (!bus)
			return kResultFalse;
		bus->setArrangement (arrangements[index]);
	}
	return kResultTrue;
}

/** Appends a new bus, which the list owns from then on; returns it unowned. */
template <typename BusClass>
BusClass* appendBus (BusList& list, BusClass* bus)
{
	// owned takes over the creation reference, so the list is the only owner; the returned pointer
	// stays valid only while the list holds the bus.
	list.push_back (owned (bus));
	return bus;
}

/** Component answers an unknown direction with its output buses. */
bool isDirection (BusDirection dir)
{
	return dir == kInput || dir == kOutput;
}

} // namespace

AudioEffect::AudioEffect ()
{
	processSetup.processMode = kRealtime;
	processSetup.symbolicSampleSize = kSample32;
	processSetup.maxSamplesPerBlock = 1024;
	processSetup.sampleRate = 44100.0;
}

AudioBus* AudioEffect::addAudioInput (const TChar* name, SpeakerArrangement arr, BusType busType,
                                      int32 flags)
{
	return appendBus (audioInputs, new AudioBus (name, busType, flags, arr));
}

AudioBus* AudioEffect::addAudioOutput (const TChar* name, SpeakerArrangement arr, BusType busType,
                                       int32 flags)
{
	return appendBus (audioOutputs, new AudioBus (name, busType, flags, arr));
}

EventBus* AudioEffect::addEventInput (const TChar* name, int32 channels, BusType busType,
                                      int32 flags)
{
	return appendBus (eventInputs, new EventBus (name, busType, flags, channels));
}

EventBus* AudioEffect::addEventOutput (const TChar* name, int32 channels, BusType busType,
                                       int32 flags)
{
	return appendBus (eventOutputs, new EventBus (name, busType, flags, channels));
}

tresult PLUGIN_API AudioEffect::getControllerClassId (TUID classID)
{
	if (!classID)
		return kInvalidArgument;
	return Component::getControllerClassId (classID);
}

int32 PLUGIN_API AudioEffect::getBusCount (MediaType type, BusDirection dir)
{
	return isDirection (dir) ? Component::getBusCount (type, dir) : 0;
}

tresult PLUGIN_API AudioEffect::getBusInfo (MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
	return isDirection (dir) ? Component::getBusInfo (type, dir, index, bus) : kInvalidArgument;
}

tresult PLUGIN_API AudioEffect::activateBus (MediaType type, BusDirection dir, int32 index, TBool state)
{
	return isDirection (dir) ? Component::activateBus (type, dir, index, state) : kInvalidArgument;
}

tresult PLUGIN_API AudioEffect::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                    SpeakerArrangement* outputs, int32 numOuts)
{
	if (numIns < 0 || numOuts < 0)
		return kInvalidArgument;
	if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
		return kInvalidArgument;
	// Counts are checked before any bus changes; e.g. with 2 input buses, 3 offered arrangements
	// change nothing, while 1 changes only the first bus.
	if (numIns > static_cast<int32> (audioInputs.size ()) ||
	    numOuts > static_cast<int32> (audioOutputs.size ()))
		return kResultFalse;
	// An input failure returns before the outputs are touched; with numOuts 0 the output step
	// answers kResultTrue.
	if (applyArrangements (audioInputs, inputs, numIns) != kResultTrue)
		return kResultFalse;
	return applyArrangements (audioOutputs, outputs, numOuts);
}

tresult PLUGIN_API AudioEffect::getBusArrangement (BusDirection dir, int32 index,
                                                   SpeakerArrangement& arr)
{
	if (dir != kInput && dir != kOutput)
		return kInvalidArgument;
	// Only the audio lists are searched, so an index naming an event bus is unknown here.
	AudioBus* bus = audioBusAt (dir == kInput ? audioInputs : audioOutputs, index);
	if (!bus)
		return kInvalidArgument;
	arr = bus->getArrangement ();
	return kResultTrue;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize (int32 symbolicSampleSize)
{
	return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API AudioEffect::getLatencySamples ()
{
	return 0;
}

tresult PLUGIN_API AudioEffect::setupProcessing (ProcessSetup& setup)
{
	// These three are stored even when the sample size is refused; e.g. kSample64 at 48000 Hz
	// leaves sampleRate 48000 but symbolicSampleSize kSample32, and answers kResultFalse.
	processSetup.processMode = setup.processMode;
	processSetup.maxSamplesPerBlock = setup.maxSamplesPerBlock;
	processSetup.sampleRate = setup.sampleRate;
	if (canProcessSampleSize (setup.symbolicSampleSize) != kResultTrue)
		return kResultFalse;
	processSetup.symbolicSampleSize = setup.symbolicSampleSize;
	return kResultOk;
}

tresult PLUGIN_API AudioEffect::setProcessing (TBool /*state*/)
{
	return kNotImplemented;
}

tresult PLUGIN_API AudioEffect::process (ProcessData& /*data*/)
{
	return kNotImplemented;
}

uint32 PLUGIN_API AudioEffect::getTailSamples ()
{
	return kNoTail;
}

tresult PLUGIN_API AudioEffect::notify (IMessage* message)
{
	// Component's own notify is bypassed; every message goes to TextMessage::notify with this
	// effect.
	return TextMessage::notify (*this, message);
}

uint32 PLUGIN_API AudioEffect::getProcessContextRequirements ()
{
	return 0;
}

} // namespace Vst
} // namespace Steinberg
