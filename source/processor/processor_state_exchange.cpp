#include "source/processor/processor_state_exchange.h"

#include <cstring>

namespace {

// One word: the mode's 32 bits, the bypass flag above them, and for a
// restore a serial number above that (never 0 while it waits), so that a
// restore offered again with the same values is not taken for the one
// already applied. 0 means no restore waits.
constexpr std::uint64_t kModeBits = 0xFFFFFFFFull;
constexpr std::uint64_t kBypassBit = 1ull << 32;
constexpr int kSerialShift = 33;
constexpr std::uint64_t kSerialCount = 1ull << (64 - kSerialShift);

std::uint64_t wordOf (ProcessorStateExchange::Values values)
{
	std::uint32_t mode = 0;
	std::memcpy (&mode, &values.modeNormalized, sizeof (mode));
	return mode | (values.bypass ? kBypassBit : 0);
}

ProcessorStateExchange::Values valuesOf (std::uint64_t word)
{
	const auto mode = static_cast<std::uint32_t> (word & kModeBits);
	ProcessorStateExchange::Values values {(word & kBypassBit) != 0, 0.f};
	std::memcpy (&values.modeNormalized, &mode, sizeof (mode));
	return values;
}

} // namespace

ProcessorStateExchange::ProcessorStateExchange (Values initial)
: restoreWord (0), publishedWord (wordOf (initial))
{
}

void ProcessorStateExchange::offerRestore (Values values)
{
	restoresOffered = restoresOffered % (kSerialCount - 1) + 1;
	restoreWord.store (wordOf (values) | (restoresOffered << kSerialShift), std::memory_order_release);
}

ProcessorStateExchange::Values ProcessorStateExchange::current () const
{
	const std::uint64_t waiting = restoreWord.load (std::memory_order_acquire);
	return valuesOf (waiting != 0 ? waiting : publishedWord.load (std::memory_order_acquire));
}

ProcessorStateExchange::Restore ProcessorStateExchange::waitingRestore () const
{
	const std::uint64_t word = restoreWord.load (std::memory_order_acquire);
	return {word != 0, valuesOf (word), word};
}

void ProcessorStateExchange::publish (Values values, const Restore& applied)
{
	// Published before the restore is retired: current () never falls back
	// to values from before it.
	publishedWord.store (wordOf (values), std::memory_order_release);
	if (!applied.waiting)
		return;
	std::uint64_t expected = applied.word;
	restoreWord.compare_exchange_strong (expected, 0, std::memory_order_acq_rel);
}
