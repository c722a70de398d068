// The controller under allocation failure: initialize must answer
// kOutOfMemory, hold nothing of the failed attempt and accept a later one;
// a text message is refused without a throw and without a line.
#include "controller_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QUORVEL_LEAK_CHECK_OFF() __lsan_disable ()
#define QUORVEL_LEAK_CHECK_ON() __lsan_enable ()
#else
#define QUORVEL_LEAK_CHECK_OFF()
#define QUORVEL_LEAK_CHECK_ON()
#endif

namespace {

// Allocations left before the next one fails; negative: never fail.
long allocationsBeforeFailure = -1;

void* allocate (std::size_t size)
{
	if (allocationsBeforeFailure == 0)
	{
		allocationsBeforeFailure = -1;
		throw std::bad_alloc ();
	}
	if (allocationsBeforeFailure > 0)
		--allocationsBeforeFailure;
	if (void* memory = std::malloc (size ? size : 1))
		return memory;
	throw std::bad_alloc ();
}

} // namespace

// Every non-aligned form is replaced, so that allocation and release always
// pair up (sanitizers check that).
void* operator new (std::size_t size)
{
	return allocate (size);
}

void* operator new[] (std::size_t size)
{
	return allocate (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
	try
	{
		return allocate (size);
	}
	catch (const std::bad_alloc&)
	{
		return nullptr;
	}
}

void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
	return operator new (size, tag);
}

void operator delete (void* memory) noexcept
{
	std::free (memory);
}

void operator delete[] (void* memory) noexcept
{
	std::free (memory);
}

void operator delete (void* memory, std::size_t) noexcept
{
	std::free (memory);
}

void operator delete[] (void* memory, std::size_t) noexcept
{
	std::free (memory);
}

void operator delete (void* memory, const std::nothrow_t&) noexcept
{
	std::free (memory);
}

void operator delete[] (void* memory, const std::nothrow_t&) noexcept
{
	std::free (memory);
}

using namespace Steinberg;
using testing_controller::InitializedController;

TEST (VellControllerAllocation, FailedInitializeLeavesAnUninitializedController)
{
	InitializedController fixture;
	auto& controller = *fixture.controller;
	int failures = 0;
	for (long failAt = 0;; ++failAt)
	{
		SCOPED_TRACE (failAt);
		controller.terminate ();
		allocationsBeforeFailure = failAt;
		// When its index cannot grow, the SDK's parameter container loses the
		// parameter being added; that leak is the container's, not checked here.
		QUORVEL_LEAK_CHECK_OFF ();
		const tresult result = controller.initialize (&fixture.context);
		QUORVEL_LEAK_CHECK_ON ();
		const bool failed = allocationsBeforeFailure == -1;
		allocationsBeforeFailure = -1;
		if (!failed)
		{
			EXPECT_EQ (result, kResultOk);
			break;
		}
		++failures;
		EXPECT_EQ (result, kOutOfMemory);
		EXPECT_EQ (controller.getParameterCount (), 0);
		EXPECT_EQ (controller.getUnitCount (), 0);
		EXPECT_EQ (controller.initialize (&fixture.context), kResultOk) << "a retry succeeds";
		EXPECT_EQ (controller.getParameterCount (), 2);
		EXPECT_EQ (controller.getUnitCount (), 1);
	}
	EXPECT_GT (failures, 3);
}

TEST (VellControllerAllocation, ATextMessageThatCannotBeConvertedIsRefusedQuietly)
{
	InitializedController fixture;
	auto message = Steinberg::owned (new Steinberg::Vst::HostMessage);
	message->setMessageID ("TextMessage");
	const std::u16string text (40, u'x'); // long enough to need the heap
	message->getAttributes ()->setString ("Text", text.c_str ());
	int failures = 0;
	for (long failAt = 0;; ++failAt)
	{
		SCOPED_TRACE (failAt);
		testing::internal::CaptureStderr ();
		allocationsBeforeFailure = failAt;
		const tresult result = fixture.controller->notify (message);
		const bool failed = allocationsBeforeFailure == -1;
		allocationsBeforeFailure = -1;
		const std::string output = testing::internal::GetCapturedStderr ();
		if (!failed)
		{
			EXPECT_EQ (result, kResultOk);
			EXPECT_EQ (output, "[VellController] received: " + std::string (40, 'x') + "\n");
			break;
		}
		++failures;
		EXPECT_EQ (result, kResultFalse);
		EXPECT_EQ (output, "");
	}
	EXPECT_GT (failures, 0);
}
