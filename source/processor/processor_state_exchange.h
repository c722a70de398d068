#pragma once

#include <atomic>
#include <cstdint>

/**
 * What the processor's state is made of ("Bypass" on or off, the "Correction
 * Mode" normalized value kept as it came) shared between the host's main
 * thread and its audio thread:
 * - a restore, handed from setState on the main thread to the next block on
 *   the audio thread;
 * - the values in force, published by the audio thread for getState.
 *
 * Each side only loads and stores one 64-bit atomic word at a time: no lock,
 * no wait, no allocation, and never a torn pair of values.
 *
 * Threads: offerRestore and current belong to the host's main thread (one
 * call at a time); waitingRestore and publish to whichever thread runs the
 * engine, the audio thread while processing.
 */
class ProcessorStateExchange
{
public:
	struct Values
	{
		bool bypass;
		float modeNormalized;
	};

	/** A restore waiting for the engine, as the thread that runs the engine read it. */
	struct Restore
	{
		bool waiting;
		Values values;
		std::uint64_t word; // identifies this hand-over, for publish
	};

	explicit ProcessorStateExchange (Values initial);

	/** Main thread. Hands values to the next block; replaces a restore not yet taken. */
	void offerRestore (Values values);
	/** Main thread. The values in force: a restore not yet taken, else what the engine's side published last. */
	Values current () const;

	/** Engine's side. The restore waiting, if any; it stays waiting until published. */
	Restore waitingRestore () const;
	/**
	 * Engine's side. Publishes the values now in force and retires the restore
	 * they include (from waitingRestore); one offered since then stays waiting.
	 */
	void publish (Values values, const Restore& applied);

private:
	static_assert (std::atomic<std::uint64_t>::is_always_lock_free, "the hand-over must never lock");

	std::atomic<std::uint64_t> restoreWord;
	std::atomic<std::uint64_t> publishedWord;
	std::uint64_t restoresOffered = 0; // main thread only
};
