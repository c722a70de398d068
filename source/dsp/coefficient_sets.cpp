/*
 * Turns a sample rate and a correction mode into a design rate, then looks up the fixed
 * third-order high-pass coefficients stored for that rate. designRateFor chooses a column rate,
 * either a listed rate or 44100, and divides it by 1, 2 or 4 for modes 0, 1 and 2.
 * findCoefficientSet then scans the table for an entry whose rate equals that value exactly and
 * rebuilds its eight doubles from their stored bit patterns. Every listed rate, and 44100, divided
 * by 1, 2 or 4 is one of the 20 tabulated rates, so for modes 0..2 the lookup always finds a set.
 */
#include "coefficient_sets.h"

#include <cstring>

namespace {

/**
 * The 20 sets as IEEE-754 64-bit patterns, in the order b0, b1, b2, b3, a0, a1,
 * a2, a3. The patterns are the values: they are used bit for bit, never
 * rounded or derived from one another (b3 is not always exactly -b0).
 */
struct TabulatedSet
{
	// Compared with == against designRateFor's result. Each tabulated rate, 2756.25 and 5512.5
	// included, is exact in binary, so the comparison needs no tolerance.
	double designRate;
	uint64_t bits[8];
};

// The rates are distinct, so at most one entry can match, and the order of the entries does not
// affect the lookup.
constexpr TabulatedSet kSets[] = {
	{ 2000.0, { 0x3fef031765682364u, 0xc0074198ad46711fu, 0x40074198ad46711fu, 0xbfef031765682366u, 0x3ff0000000000000u, 0xc0077ed4624580c4u, 0x4007026942c0e0dbu, 0xbfee0dfda0ea4937u } },
	{ 2756.25, { 0x3fef47b78348e538u, 0xc00775677add1a38u, 0x400775677add1a38u, 0xbfef47b78348e537u, 0x3ff0000000000000u, 0xc007a26c26e66ad6u, 0x400747597e445097u, 0xbfee939448cfae76u } },
	{ 4000.0, { 0x3fef8093ccfa95e5u, 0xc007a03fec234d73u, 0x4007a03fec234d73u, 0xbfef8093ccfa95e5u, 0x3ff0000000000000u, 0xc007bf9ac31df401u, 0x400780663c17f5b0u, 0xbfef0322fe37f0a4u } },
	{ 5512.5, { 0x3fefa357d868bb3du, 0xc007ba6911f35abau, 0x4007ba6911f35abau, 0xbfefa357d868bb3cu, 0x3ff0000000000000u, 0xc007d14f837940ceu, 0x4007a33f8dd7a3c5u, 0xbfef47bbfb28b9fbu } },
	{ 8000.0, { 0x3fefc00ab85a8defu, 0xc007cffc378d7e6bu, 0x4007cffc378d7e6bu, 0xbfefc00ab85a8df1u, 0x3ff0000000000000u, 0xc007dfd96841a29du, 0x4007bfff1190cefcu, 0xbfef809545d748c8u } },
	{ 11025.0, { 0x3fefd18a7ab9ad21u, 0xc007dd219efc6d10u, 0x4007dd219efc6d10u, 0xbfefd18a7ab9ad20u, 0x3ff0000000000000u, 0xc007e8ae129903d0u, 0x4007d1844e7c259fu, 0xbfefa35869021d2au } },
	{ 12000.0, { 0x3fefd54e519b885bu, 0xc007dff57881e3f5u, 0x4007dff57881e3f6u, 0xbfefd54e519b885du, 0x3ff0000000000000u, 0xc007ea93997d8c6du, 0x4007d54919f52452u, 0xbfefaad5997b6d57u } },
	{ 16000.0, { 0x3fefdff56951aabau, 0xc007e7f5175c2a52u, 0x4007e7f5175c2a51u, 0xbfefdff56951aab7u, 0x3ff0000000000000u, 0xc007efefb2387cd0u, 0x4007dff27733a06cu, 0xbfefc00ae7d4330cu } },
	{ 22050.0, { 0x3fefe8bcd1e3e045u, 0xc007ee8c0d058ee7u, 0x4007ee8c0d058ee7u, 0xbfefe8bcd1e3e043u, 0x3ff0000000000000u, 0xc007f4589c291375u, 0x4007e8bb439a35e9u, 0xbfefd18a8ce71251u } },
	{ 24000.0, { 0x3fefeaa00c5339ecu, 0xc007eff6b730f0d5u, 0x4007eff6b730f0d5u, 0xbfefeaa00c5339ebu, 0x3ff0000000000000u, 0xc007f54b20b59eb9u, 0x4007ea9ebbe860bcu, 0xbfefd54e5fb5fcabu } },
	{ 32000.0, { 0x3fefeff6b2fb8ba0u, 0xc007f3f847f55ae6u, 0x4007f3f847f55ae6u, 0xbfefeff6b2fb8ba0u, 0x3ff0000000000000u, 0xc007f7f89831d05au, 0x4007eff5f564f752u, 0xbfefdff56f46cfc1u } },
	{ 44100.0, { 0x3feff45c4c2d0f55u, 0xc007f744d4e41616u, 0x4007f744d4e41617u, 0xbfeff45c4c2d0f57u, 0x3ff0000000000000u, 0xc007fa2cb2a0feaeu, 0x4007f45be832e846u, 0xbfefe8bcd42b339eu } },
	{ 48000.0, { 0x3feff54e3d915e96u, 0xc007f7fa598d70adu, 0x4007f7fa598d70acu, 0xbfeff54e3d915e94u, 0x3ff0000000000000u, 0xc007faa5e537753bu, 0x4007f54de9262defu, 0xbfefeaa00e17b5cfu } },
	{ 64000.0, { 0x3feff7fa5872e4b7u, 0xc007f9fb92b86d68u, 0x4007f9fb92b86d68u, 0xbfeff7fa5872e4b7u, 0x3ff0000000000000u, 0xc007fbfc7bd065ecu, 0x4007f7fa28eb434du, 0xbfefeff6b3ba8fc2u } },
	{ 88200.0, { 0x3feffa2d9ea8450au, 0xc007fba21dea37dfu, 0x4007fba21dea37dfu, 0xbfeffa2d9ea8450eu, 0x3ff0000000000000u, 0xc007fd16726e50bbu, 0x4007fa2d859cbc75u, 0xbfeff45c4c761448u } },
	{ 96000.0, { 0x3feffaa6ac7345b0u, 0xc007fbfcec2b05d7u, 0x4007fbfcec2b05d7u, 0xbfeffaa6ac7345aeu, 0x3ff0000000000000u, 0xc007fd5307cec93cu, 0x4007faa6974e6511u, 0xbfeff54e3dca00f6u } },
	{ 176400.0, { 0x3feffd16ad70ed2cu, 0xc007fdd0fbcf20e9u, 0x4007fdd0fbcf20e8u, 0xbfeffd16ad70ed29u, 0x3ff0000000000000u, 0xc007fe8b3f7df3deu, 0x4007fd16a72c6ab9u, 0xbfeffa2d9eb16757u } },
	{ 192000.0, { 0x3feffd53399e5acau, 0xc007fdfe65eb7742u, 0x4007fdfe65eb7742u, 0xbfeffd53399e5acau, 0x3ff0000000000000u, 0xc007fea98933a55du, 0x4007fd533453dfbeu, 0xbfeffaa6ac7a5b2bu } },
	{ 352800.0, { 0x3feffe8b4e3eb472u, 0xc007fee8791d90d6u, 0x4007fee8791d90d6u, 0xbfeffe8b4e3eb472u, 0x3ff0000000000000u, 0xc007ff45a15097bdu, 0x4007fe8b4cad5fc4u, 0xbfeffd16ad72118du } },
	{ 384000.0, { 0x3feffea995a79d87u, 0xc007feff2eead4c6u, 0x4007feff2eead4c6u, 0xbfeffea995a79d86u, 0x3ff0000000000000u, 0xc007ff54c5ecd288u, 0x4007fea99454d65fu, 0xbfeffd53399f3d88u } },
};

/** Sample rates with sets of their own; every other rate runs the 44100 Hz column. */
constexpr int32_t kListedRates[] = { 8000,  11025, 16000,  22050,  32000,  48000, 64000,
                                     88200, 96000, 176400, 192000, 352800, 384000 };
// The column rate for every rate that is not listed. 44100 is not in the list because it ends up
// here anyway.
constexpr int32_t kDefaultRate = 44100;

/** Truncation toward zero, when the value is finite and fits in int32. */
bool truncateToInt32 (float value, int32_t& truncated)
{
	// -2^31 and 2^31 are exact floats; a NaN fails both comparisons.
	if (!(value >= -2147483648.0f && value < 2147483648.0f))
		return false;
	// The check above keeps the value in range, so this conversion is defined. For example,
	// 96000.5f truncates to 96000.
	truncated = static_cast<int32_t> (value);
	return true;
}

bool isListedRate (int32_t rate)
{
	for (int32_t listed : kListedRates)
		if (rate == listed)
			return true;
	return false;
}

double bitsToDouble (uint64_t bits)
{
	double value;
	// memcpy reinterprets the 64 bits without breaking aliasing rules, so each value is exactly
	// the tabulated pattern.
	std::memcpy (&value, &bits, sizeof value);
	return value;
}

} // namespace

double designRateFor (float sampleRate, int32_t mode)
{
	int32_t rate = 0;
	// Both tests must pass. A NaN, an infinity or 1e10f fails the truncation, and 50000.0f fails
	// the list, so both take the default.
	const bool listed = truncateToInt32 (sampleRate, rate) && isListedRate (rate);
	const int32_t columnRate = listed ? rate : kDefaultRate;
	// Division by a power of two is exact in double. For example, 48000 in mode 2 gives exactly
	// 12000, the key that findCoefficientSet compares against.
	return static_cast<double> (columnRate) / static_cast<double> (1 << mode);
}

bool findCoefficientSet (double designRate, CoefficientSet& set)
{
	for (const TabulatedSet& entry : kSets)
	{
		if (entry.designRate != designRate)
			continue;
		const uint64_t* bits = entry.bits;
		// The table stores b0..b3 and then a0..a3, the same order as CoefficientSet's members, so
		// aggregate initialisation maps each pattern to its field.
		set = CoefficientSet {bitsToDouble (bits[0]), bitsToDouble (bits[1]), bitsToDouble (bits[2]),
		                      bitsToDouble (bits[3]), bitsToDouble (bits[4]), bitsToDouble (bits[5]),
		                      bitsToDouble (bits[6]), bitsToDouble (bits[7])};
		return true;
	}
	// Reached only for a rate that is not in the table. set has not been written, so the caller's
	// previous contents remain.
	return false;
}
