#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64) || (defined(__i386__) && defined(__SSE__))
#include <xmmintrin.h>
#define QUORVEL_DENORMAL_GUARD_X86 1
#elif defined(__aarch64__)
#define QUORVEL_DENORMAL_GUARD_ARM64 1
#endif

/**
 * For its own lifetime, treats subnormal operands as zero and flushes
 * subnormal results to zero on the calling thread (x86 SSE: DAZ and FTZ in
 * MXCSR; aarch64: FZ in FPCR; elsewhere it does nothing), then restores the
 * caller's floating-point mode exactly. Results in the normal range are
 * unchanged. Allocates nothing; real-time safe.
 */
class ScopedDenormalFlush
{
public:
	ScopedDenormalFlush () noexcept
	{
#if defined(QUORVEL_DENORMAL_GUARD_X86)
		saved = _mm_getcsr ();
		_mm_setcsr (saved | kFlushToZero | kDenormalsAreZero);
#elif defined(QUORVEL_DENORMAL_GUARD_ARM64)
		__asm__ __volatile__ ("mrs %0, fpcr" : "=r"(saved));
		const uint64_t flushing = saved | kFlushToZero;
		__asm__ __volatile__ ("msr fpcr, %0" : : "r"(flushing));
#endif
	}

	~ScopedDenormalFlush ()
	{
#if defined(QUORVEL_DENORMAL_GUARD_X86)
		_mm_setcsr (saved);
#elif defined(QUORVEL_DENORMAL_GUARD_ARM64)
		__asm__ __volatile__ ("msr fpcr, %0" : : "r"(saved));
#endif
	}

	ScopedDenormalFlush (const ScopedDenormalFlush&) = delete;
	ScopedDenormalFlush& operator= (const ScopedDenormalFlush&) = delete;

private:
#if defined(QUORVEL_DENORMAL_GUARD_X86)
	static constexpr unsigned int kFlushToZero = 0x8000;
	static constexpr unsigned int kDenormalsAreZero = 0x0040;
	unsigned int saved;
#elif defined(QUORVEL_DENORMAL_GUARD_ARM64)
	static constexpr uint64_t kFlushToZero = uint64_t {1} << 24;
	uint64_t saved;
#endif
};
