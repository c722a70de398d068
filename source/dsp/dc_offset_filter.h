#pragma once

#include <cstdint>

/**
 * DC offset filter engine: one third-order IIR high-pass per input channel
 * (transposed direct form II, double precision), a bypass path that copies
 * samples unchanged, and a gain-ramp crossfade that brings every bypass or
 * mode change in without a click.
 *
 * Threads: not synchronised. The owner serialises every call; set-up calls
 * come from the host's main thread, process and the change calls from the
 * audio thread. Memory is allocated only by setInputChannelCount and by a
 * coefficient load (setSampleRate, applyChange, and the crossfade's switch
 * at a block end).
 *
 * Requirements on the caller: setSampleRate before the first process or
 * change call; channel counts that match the buffer arrays given to process.
 *
 * Nothing throws and nothing reports a failure. A failed allocation leaves the
 * engine consistent and processing: a channel-count change that cannot get its
 * memory leaves the engine with no input channels (its blocks write silence),
 * a coefficient load that cannot get its memory keeps the set in force.
 */
class DcOffsetFilter
{
public:
	DcOffsetFilter ();
	~DcOffsetFilter ();
	DcOffsetFilter (const DcOffsetFilter&) = delete;
	DcOffsetFilter& operator= (const DcOffsetFilter&) = delete;

	/**
	 * Re-allocates and zeroes the per-channel filter states (also for the same
	 * count). A negative count counts as 0. Allocates.
	 */
	void setInputChannelCount (int32_t count);
	/** Output channels written per sample index; a negative count counts as 0. */
	void setOutputChannelCount (int32_t count);
	/**
	 * Rate in Hz; resets the ramp and selects path and coefficients at once.
	 * A rate that is zero, negative, infinite or not a number selects the
	 * default sets and makes every crossfade switch at the end of its first block.
	 */
	void setSampleRate (float rate);

	/**
	 * Runs one block. inputs holds at least inputChannels buffers, outputs at
	 * least outputChannels, each of numSamples samples; the two may alias.
	 * Output channel j carries input channel j mod inputChannels; with no input
	 * channels every output channel is written with silence. A channel whose
	 * filter state is not finite at the end of the block (after a NaN or
	 * infinite input sample) restarts from rest, so that the next block's
	 * finite input gives finite output again. Runs with
	 * subnormal numbers flushed to zero and restores the caller's
	 * floating-point mode. Allocates only at a crossfade's switch.
	 */
	void process (float** inputs, float** outputs, int32_t numSamples);

	/**
	 * Marks a change pending only when the flag differs from the one last set:
	 * hosts that play back automation send the flag in force in every block,
	 * and each of those must not start a crossfade. During a fade-in the
	 * crossfade turns around and fades out from the gain reached.
	 */
	void setBypass (bool newBypass);
	/** Marks a change pending only when the mode differs (CorrectionMode value); as setBypass. */
	void setMode (int32_t newMode);
	/**
	 * Brings bypass and mode in at once, without a crossfade, and ends any
	 * crossfade: the engine is idle at full gain afterwards. Allocates.
	 */
	void applyChange ();

private:
	friend struct DcOffsetFilterInspector; // tests read the fields

	using Column = void (DcOffsetFilter::*) (float** inputs, float** outputs, int32_t k);

	void filterColumn (float** inputs, float** outputs, int32_t k);
	void bypassColumn (float** inputs, float** outputs, int32_t k);
	void reloadPath ();
	void resetRamp (float rate);
	void applyRamp (float** outputs, int32_t numSamples);
	void restartChannelsThatAreNotFinite ();

	void loadBassCoefficients ();
	void loadMediumCoefficients ();
	void loadFastCoefficients ();
	void loadCoefficients (int32_t modeOfSet);

	void markChangePending ();
	void fadeOut (float** outputs, int32_t numSamples);
	void fadeIn (float** outputs, int32_t numSamples);
	void scaleColumn (float** outputs, int32_t k);
	void writeSilence (float** outputs, int32_t numSamples);
	bool allocateChannelStates (int32_t count);
	void releaseChannelStates ();

	int32_t inputChannels = 0;
	int32_t outputChannels = 0;
	float sampleRate = 0.f;
	bool bypass = false;
	int32_t mode = 0;
	double* a = nullptr;
	double* b = nullptr;
	double** state = nullptr;
	double* lastOutput = nullptr;
	Column column = nullptr; // null while no path can run: blocks then write silence
	float gain = 1.f;
	float gainFloor = 0.001f;
	float rampFactor = 1.f;
	bool fadingOut = true;
	bool changePending = false;
};

