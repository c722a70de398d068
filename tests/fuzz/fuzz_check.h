#pragma once

#include <cstdio>

/**
 * A property that must hold for every input. A violation names the property
 * and stops the run with a trap, so that libFuzzer keeps the input as a crash.
 */
#define FUZZ_REQUIRE(condition)                                                                    \
	do                                                                                             \
	{                                                                                              \
		if (!(condition))                                                                          \
		{                                                                                          \
			std::fprintf (stderr, "property violated: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
			__builtin_trap ();                                                                     \
		}                                                                                          \
	} while (false)
