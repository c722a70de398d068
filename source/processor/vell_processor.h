#pragma once

#include "source/dsp/dc_offset_filter.h"
#include "source/processor/parameter_defaults.h"
#include "source/processor/processor_state_exchange.h"
#include "vstlayer/vst/audio_effect.h"

/**
 * The plug-in's audio processor component: three buses ("Stereo In",
 * "Stereo Out", "Stereo Aux In" inactive), 32-bit processing only, the
 * "Bypass" and "Correction Mode" parameters taken from the last point of
 * each queue, and the main stereo bus run through the DC offset filter.
 *
 * Threads: the host's main thread calls everything but process, which comes
 * from its audio thread. Only the audio thread touches the engine while
 * processing: getState and setState may run beside process and meet it only
 * in a lock-free exchange of the state's two values. The calls that the VST 3
 * call sequence never runs beside process (initialize, setBusArrangements,
 * setupProcessing, setActive) change the engine directly. Nothing locks.
 */
class VellProcessor : public Steinberg::Vst::AudioEffect
{
public:
	VellProcessor ();
	~VellProcessor () override;

	/** Creates a processor with one reference, handed out as its IAudioProcessor; null when memory runs out. */
	static Steinberg::FUnknown* createInstance (void* context);

	//---IPluginBase / IComponent
	Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API terminate () SMTG_OVERRIDE;
	/** Tells the connected peer by a text message, and brings in a restore still waiting. */
	Steinberg::tresult PLUGIN_API setActive (Steinberg::TBool state) SMTG_OVERRIDE;
	/**
	 * Main thread, also while process runs. Reads 8 bytes (int32 bypass,
	 * float32 mode, little-endian) and hands them to the audio thread, which
	 * brings them in at the start of the next block, before that block's
	 * parameter points, at once and without a crossfade. getState answers
	 * with them from now on; a second restore before that block replaces the
	 * first. The mode value is kept as read, whatever it is; one without a
	 * mode index (not a number, infinite, far outside [0, 1]) runs the
	 * default mode. Allocates nothing.
	 */
	Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) SMTG_OVERRIDE;
	/**
	 * Main thread, also while process runs. Writes the 8 bytes that setState
	 * reads: the last restore, or the values in force before or after a
	 * block. kResultFalse when the stream does not take them.
	 */
	Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) SMTG_OVERRIDE;

	//---IAudioProcessor
	/** The base's answer; the engine takes the first arrangements' channel counts regardless. */
	Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs,
	                                                  Steinberg::int32 numIns,
	                                                  Steinberg::Vst::SpeakerArrangement* outputs,
	                                                  Steinberg::int32 numOuts) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) SMTG_OVERRIDE;
	/** The engine takes the rate first, also when the base refuses the set-up. */
	Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) SMTG_OVERRIDE;
	/**
	 * Audio thread. Brings in a restore from setState, then applies the last
	 * point of each "Bypass" and "Correction Mode" queue (a point that is not
	 * a number is ignored), and publishes the values for getState. Then, when the
	 * main input and output buses have a buffer for each of their channels and
	 * numSamples is not negative (0 included: a host's parameter flush),
	 * passes a changed channel count to the engine and runs it; any other
	 * call touches no buffer. Allocates nothing except when the main bus's
	 * channel count changes and when a crossfade or a restore switches the
	 * engine's coefficients. Always kResultOk.
	 */
	Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) SMTG_OVERRIDE;

private:
	ProcessorStateExchange::Restore bringInWaitingRestore ();
	ProcessorStateExchange::Values valuesInForce () const;
	/** The engine takes bypass and modeNormalized without a crossfade. Allocates. */
	void applyValuesAtOnce ();
	void applyParameterChanges (Steinberg::Vst::IParameterChanges& changes);
	void applyBypass (Steinberg::Vst::ParamValue value);
	void applyMode (Steinberg::Vst::ParamValue value);
	void trackChannelCounts (Steinberg::int32 inputCount, Steinberg::int32 outputCount);
	Steinberg::int32 modeIndex () const;

	ParameterDefaults defaults;
	DcOffsetFilter filter;
	// The values the engine runs with: the audio thread's while processing.
	bool bypass;
	float modeNormalized;
	ProcessorStateExchange exchange;
	Steinberg::int32 knownInputChannels;
	Steinberg::int32 knownOutputChannels;
};
