// The controller under allocation failure: initialize must answer
// kOutOfMemory, hold nothing of the failed attempt and accept a later one;
// a text message is refused without a throw and without a line; the editor's
// text fields and the message text stay as they were, without a throw.
#include "controller_fixture.h"
#include "message_controller_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Under AddressSanitizer, leak reports are suspended around calls whose leaks are not under test;
// otherwise both macros expand to nothing.
#define QUORVEL_LEAK_CHECK_OFF() __lsan_disable ()
#define QUORVEL_LEAK_CHECK_ON() __lsan_enable ()
#else
#define QUORVEL_LEAK_CHECK_OFF()
#define QUORVEL_LEAK_CHECK_ON()
#endif

namespace {

// Allocations left before the next one fails; negative: never fail.
long allocationsBeforeFailure = -1;

// Counts down by one per allocation. The allocation that finds the count at 0 throws and sets it
// back to -1, which tells the caller the failing index was reached. A zero-byte request asks
// malloc for one byte so that a usable pointer comes back.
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

/** Runs `call` with its allocation at index failAt (0: its first) failing;
 * true when it reached that allocation. */
template <typename Call>
bool failsAt (long failAt, Call call)
{
	// Only one allocation fails per run, since allocate resets the count to -1 after throwing and
	// every later allocation in call succeeds. A call that never reaches index failAt leaves the
	// count at 0 or above, so failed is false.
	allocationsBeforeFailure = failAt;
	call ();
	const bool failed = allocationsBeforeFailure == -1;
	// Reset so that gtest's own allocations after the call never fail.
	allocationsBeforeFailure = -1;
	return failed;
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

// The nothrow form turns the throw into a null return, so code using new (std::nothrow) sees the
// failure as null.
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
	// Arrays fail the same way through the single nothrow form.
	return operator new (size, tag);
}

// Each release uses free, matching the malloc in allocate for every replaced form.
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

// Walks failAt up from 0, failing one allocation deeper into initialize on each pass, until a pass
// finishes without reaching the failing index, which ends the loop.
TEST (VellControllerAllocation, FailedInitializeLeavesAnUninitializedController)
{
	InitializedController fixture;
	auto& controller = *fixture.controller;
	int failures = 0;
	for (long failAt = 0;; ++failAt)
	{
		SCOPED_TRACE (failAt);
		// Each pass starts from an uninitialized controller, whether the last initialize was the
		// fixture's or the previous pass's retry.
		controller.terminate ();
		allocationsBeforeFailure = failAt;
		// When its index cannot grow, the SDK's parameter container loses the
		// parameter being added; that leak is the container's, not checked here.
		QUORVEL_LEAK_CHECK_OFF ();
		const tresult result = controller.initialize (&fixture.context);
		QUORVEL_LEAK_CHECK_ON ();
		// -1 means allocate threw, so this pass really failed an allocation.
		const bool failed = allocationsBeforeFailure == -1;
		allocationsBeforeFailure = -1;
		if (!failed)
		{
			EXPECT_EQ (result, kResultOk);
			break;
		}
		++failures;
		EXPECT_EQ (result, kOutOfMemory);
		// A failed initialize leaves no parameter or unit behind, and a retry with normal
		// allocation then builds both parameters and the one unit.
		EXPECT_EQ (controller.getParameterCount (), 0);
		EXPECT_EQ (controller.getUnitCount (), 0);
		EXPECT_EQ (controller.initialize (&fixture.context), kResultOk) << "a retry succeeds";
		EXPECT_EQ (controller.getParameterCount (), 2);
		EXPECT_EQ (controller.getUnitCount (), 1);
	}
	// At least four failing passes are required, so the walk covers several allocation points in
	// initialize.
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
		// Stderr is captured per pass, so anything printed before a failure would show in output
		// and fail the empty check.
		testing::internal::CaptureStderr ();
		allocationsBeforeFailure = failAt;
		const tresult result = fixture.controller->notify (message);
		const bool failed = allocationsBeforeFailure == -1;
		allocationsBeforeFailure = -1;
		const std::string output = testing::internal::GetCapturedStderr ();
		if (!failed)
		{
			EXPECT_EQ (result, kResultOk);
			// The successful pass prints the whole text on one prefixed line.
			EXPECT_EQ (output, "[VellController] received: " + std::string (40, 'x') + "\n");
			break;
		}
		++failures;
		// A refused message answers kResultFalse and prints nothing at all, not a partial line.
		EXPECT_EQ (result, kResultFalse);
		EXPECT_EQ (output, "");
	}
	EXPECT_GT (failures, 0);
}

using testing_controller::ConnectedController;

TEST (VellControllerAllocation, SetStateAppliesTheTextAndAFieldWithoutMemoryKeepsItsOwn)
{
	ConnectedController editor;
	auto first = editor.openScope ();
	auto second = editor.openScope ();
	const std::string shown (40, 'A'); // long enough to need the heap
	int failures = 0;
	for (long failAt = 0;; ++failAt)
	{
		SCOPED_TRACE (failAt);
		editor.setMessageText (std::u16string (40, u'\x4100')); // 'A' byte-swapped
		first.field->setText ("old");
		second.field->setText ("old");
		// Each pass restores the same one-byte state; only the controller's handling of allocation
		// failure is under test here.
		auto stream = hostkit::streamOf ({0x01});
		tresult result = kInternalError;
		const bool failed = failsAt (failAt, [&] { result = editor.controller->setState (stream); });
		// setState answers kResultOk and sets the message text even when an allocation fails; only
		// a field's refresh may be lost.
		EXPECT_EQ (result, kResultOk);
		EXPECT_EQ (editor.messageText (), std::u16string (40, u'A'));
		// Counts the fields showing the 40 'A's; adding the two bools gives 0, 1 or 2.
		const int refreshed = (first.field->getText ().getString () == shown) +
		                      (second.field->getText ().getString () == shown);
		if (!failed)
		{
			EXPECT_EQ (refreshed, 2);
			break;
		}
		++failures;
		EXPECT_EQ (refreshed, 1) << "only the field whose allocation failed keeps its text";
	}
	// More than one failing pass means the refresh of each field was made to fail at some point.
	EXPECT_GT (failures, 1);
	first.close ();
	second.close ();
}

TEST (VellControllerAllocation, AFieldVerifiedWithoutMemoryPassesThroughAndIsNeverHeldOnceGone)
{
	ConnectedController editor;
	editor.setMessageText (std::u16string (40, u'x'));
	auto scope = editor.openScope ();
	int failures = 0;
	for (long failAt = 0;; ++failAt)
	{
		SCOPED_TRACE (failAt);
		// A new field on each pass, added to the container so that removeView later shows whether
		// the sub-controller lets go of it.
		auto* field = new VSTGUI::CTextEdit (VSTGUI::CRect (0, 30, 232, 54));
		scope.container->addView (field);
		VSTGUI::CView* verified = nullptr;
		const bool failed = failsAt (failAt, [&] {
			verified = scope.subController->verifyView (field, VSTGUI::UIAttributes (), nullptr);
		});
		// verifyView returns the field even when it ran out of memory.
		EXPECT_EQ (verified, field);
		const std::string shown = field->getText ().getString ();
		if (!failed)
		{
			EXPECT_EQ (scope.subController->textEdit, field);
			EXPECT_EQ (shown, std::string (40, 'x'));
			break;
		}
		++failures;
		// Without memory the field gets no text at all rather than part of one.
		EXPECT_TRUE (shown.empty ()) << shown;
		// If the sub-controller took the field despite the failure, removing it must set textEdit
		// to null; if it did not, textEdit must keep whatever it held before.
		const bool servesIt = scope.subController->textEdit == field;
		const VSTGUI::CTextEdit* servedAfter = servesIt ? nullptr : scope.subController->textEdit;
		scope.container->removeView (field);
		EXPECT_EQ (scope.subController->textEdit, servedAfter) << "a field that went is not held";
	}
	EXPECT_GT (failures, 1);
	scope.close ();
}

TEST (VellControllerAllocation, TextTypedWithoutMemoryLeavesTheMessageTextAsItWas)
{
	ConnectedController editor;
	const std::u16string before (40, u'x');
	editor.setMessageText (before);
	auto scope = editor.openScope ();
	const std::string typed (40, 'y');
	scope.field->setText (typed);
	int failures = 0;
	for (long failAt = 0;; ++failAt)
	{
		SCOPED_TRACE (failAt);
		// Losing focus is what carries the field's text into the message text; when that fails,
		// the earlier 40 'x' must remain.
		const bool failed = failsAt (failAt, [&] { scope.subController->viewLostFocus (scope.field); });
		if (!failed)
		{
			// The typed ASCII bytes widen one for one into char16_t.
			EXPECT_EQ (editor.messageText (), std::u16string (typed.begin (), typed.end ()));
			break;
		}
		++failures;
		EXPECT_EQ (editor.messageText (), before);
	}
	EXPECT_GT (failures, 0);
	scope.close ();
}
