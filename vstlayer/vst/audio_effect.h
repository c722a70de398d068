#pragma once

#include "public.sdk/source/vst/vstcomponent.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace Steinberg {
namespace Vst {

/**
 * Base class of an audio effect component: a Component that also is the
 * IAudioProcessor and IProcessContextRequirements of the same object.
 *
 * Owns the audio and event bus lists inherited from Component and the
 * process set-up. Set-up calls (bus arrangements, setupProcessing) come from
 * the host's main thread, process from its audio thread; nothing here locks.
 */
class AudioEffect : public Component, public IAudioProcessor, public IProcessContextRequirements
{
public:
	/** No buses; processSetup kRealtime, kSample32, 1024 samples, 44100 Hz. */
	AudioEffect ();

	/** Appends an audio bus to the input list; the list owns it. */
	AudioBus* addAudioInput (const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
	                         int32 flags = BusInfo::kDefaultActive);
	/** Appends an audio bus to the output list; the list owns it. */
	AudioBus* addAudioOutput (const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
	                          int32 flags = BusInfo::kDefaultActive);
	/** Appends an event bus to the input list; the list owns it. */
	EventBus* addEventInput (const TChar* name, int32 channels = 16, BusType busType = kMain,
	                         int32 flags = BusInfo::kDefaultActive);
	/** Appends an event bus to the output list; the list owns it. */
	EventBus* addEventOutput (const TChar* name, int32 channels = 16, BusType busType = kMain,
	                          int32 flags = BusInfo::kDefaultActive);

	//---from IComponent-------
	/** The controller's class ID into classID; kInvalidArgument for a null classID. */
	tresult PLUGIN_API getControllerClassId (TUID classID) SMTG_OVERRIDE;
	/** 0 for a direction other than kInput and kOutput; else Component's answer. */
	int32 PLUGIN_API getBusCount (MediaType type, BusDirection dir) SMTG_OVERRIDE;
	/** kInvalidArgument for a direction other than kInput and kOutput; else Component's answer. */
	tresult PLUGIN_API getBusInfo (MediaType type, BusDirection dir, int32 index,
	                               BusInfo& bus) SMTG_OVERRIDE;
	/** kInvalidArgument for a direction other than kInput and kOutput; else Component's answer. */
	tresult PLUGIN_API activateBus (MediaType type, BusDirection dir, int32 index,
	                                TBool state) SMTG_OVERRIDE;

	//---from IAudioProcessor-------
	/**
	 * kInvalidArgument for a negative count or a missing array with a positive
	 * count; kResultFalse when a side offers more arrangements than it has
	 * buses; else gives the arrangements to the buses in order, kResultTrue.
	 */
	tresult PLUGIN_API setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
	                                       SpeakerArrangement* outputs, int32 numOuts) SMTG_OVERRIDE;
	/** The arrangement of an audio bus; kInvalidArgument for an unknown bus. */
	tresult PLUGIN_API getBusArrangement (BusDirection dir, int32 index,
	                                      SpeakerArrangement& arr) SMTG_OVERRIDE;
	/** kResultTrue for kSample32 only. */
	tresult PLUGIN_API canProcessSampleSize (int32 symbolicSampleSize) SMTG_OVERRIDE;
	/** 0: no latency. */
	uint32 PLUGIN_API getLatencySamples () SMTG_OVERRIDE;
	/**
	 * Copies process mode, largest block size and sample rate into
	 * processSetup, then asks canProcessSampleSize: kResultFalse if refused
	 * (the sample size is not stored), else stores it and answers kResultOk.
	 */
	tresult PLUGIN_API setupProcessing (ProcessSetup& setup) SMTG_OVERRIDE;
	/** kNotImplemented: the component keeps no processing flag. */
	tresult PLUGIN_API setProcessing (TBool state) SMTG_OVERRIDE;
	/** kNotImplemented: a derived class processes. */
	tresult PLUGIN_API process (ProcessData& data) SMTG_OVERRIDE;
	/** kNoTail. */
	uint32 PLUGIN_API getTailSamples () SMTG_OVERRIDE;

	//---from IConnectionPoint-------
	/**
	 * A "TextMessage"'s "Text" goes to receiveText as UTF-8; any other message
	 * answers kResultFalse, none kInvalidArgument. Takes nothing a host sends
	 * on trust (see TextMessage::notify).
	 */
	tresult PLUGIN_API notify (IMessage* message) SMTG_OVERRIDE;

	//---from IProcessContextRequirements-------
	/** 0: no process-context data is requested. */
	uint32 PLUGIN_API getProcessContextRequirements () SMTG_OVERRIDE;

	OBJ_METHODS (AudioEffect, Component)
	DEFINE_INTERFACES
		DEF_INTERFACE (IAudioProcessor)
		DEF_INTERFACE (IProcessContextRequirements)
	END_DEFINE_INTERFACES (Component)
	REFCOUNT_METHODS (Component)

protected:
	ProcessSetup processSetup;
};

} // namespace Vst
} // namespace Steinberg
