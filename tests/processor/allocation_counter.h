#pragma once

/**
 * Counts the heap allocations made through operator new (every form) on any
 * thread while a counter is alive. The test binary replaces the global
 * operator new and delete to make this possible.
 */
class AllocationCounter
{
public:
	AllocationCounter ();
	~AllocationCounter ();
	AllocationCounter (const AllocationCounter&) = delete;
	AllocationCounter& operator= (const AllocationCounter&) = delete;

	/** Allocations since construction or the last reset. */
	long count () const;
	void reset ();

private:
	long start;
};
