#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace fuzzvalues {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN ();
constexpr double kInf = std::numeric_limits<double>::infinity ();

/** One of `interesting`, or a double of any bits (NaN payloads included). */
inline double anyDouble (FuzzedDataProvider& input, std::initializer_list<double> interesting)
{
	const size_t pick = input.ConsumeIntegralInRange<size_t> (0, interesting.size ());
	if (pick < interesting.size ())
		return interesting.begin ()[pick];
	const uint64_t bits = input.ConsumeIntegral<uint64_t> ();
	double value;
	std::memcpy (&value, &bits, sizeof value);
	return value;
}

} // namespace fuzzvalues
