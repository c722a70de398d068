/*
 * Tests how the controller restores and saves state and how it reacts to messages.
 * setComponentState reads the processor's bytes into both parameters. getState and setState handle
 * the controller's own one-byte state, and a nonzero byte makes setState byte-swap the stored
 * message text. notify answers a "Look Ahead" message that carries a value by asking the component
 * handler for a latency restart, and prints a "TextMessage" text to standard error.
 * RecordingHandler captures restart flags, MessageWithoutAttributes has no attribute list, and
 * messageWith builds a host message with a given id.
 */
#include "controller_fixture.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tools/hostkit/state_stream.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using hostkit::Bytes;
using hostkit::bytesOf;
using hostkit::streamOf;
using testing_controller::InitializedController;

namespace {

/** A component handler that records every restart request. */
class RecordingHandler : public IComponentHandler
{
public:
	RecordingHandler () { FUNKNOWN_CTOR }
	virtual ~RecordingHandler () { FUNKNOWN_DTOR }

	tresult PLUGIN_API beginEdit (ParamID) override { return kResultOk; }
	tresult PLUGIN_API performEdit (ParamID, ParamValue) override { return kResultOk; }
	tresult PLUGIN_API endEdit (ParamID) override { return kResultOk; }
	// Appends each flag value, so a test can check both how many restarts were requested and which
	// flags they carried.
	tresult PLUGIN_API restartComponent (int32 flags) override
	{
		restarts.push_back (flags);
		return kResultOk;
	}

	std::vector<int32> restarts;

	DECLARE_FUNKNOWN_METHODS
};

IMPLEMENT_FUNKNOWN_METHODS (RecordingHandler, IComponentHandler, IComponentHandler::iid)

/** A message whose attribute list is missing, as a faulty host may send. */
class MessageWithoutAttributes : public IMessage
{
public:
	explicit MessageWithoutAttributes (const char* id) : id (id) { FUNKNOWN_CTOR }
	virtual ~MessageWithoutAttributes () { FUNKNOWN_DTOR }
	const char* PLUGIN_API getMessageID () override { return id; }
	void PLUGIN_API setMessageID (const char*) override {}
	// Returns null, so the message has an id but no attributes that could be read.
	IAttributeList* PLUGIN_API getAttributes () override { return nullptr; }
	DECLARE_FUNKNOWN_METHODS

private:
	const char* id;
};

IMPLEMENT_FUNKNOWN_METHODS (MessageWithoutAttributes, IMessage, IMessage::iid)

IPtr<IMessage> messageWith (const char* id)
{
	// owned takes over the single reference from new, so the returned IPtr holds the only
	// reference; setMessageID is called even when the id is null.
	auto message = owned<IMessage> (new HostMessage);
	message->setMessageID (id);
	return message;
}

} // namespace

TEST (VellControllerState, ComponentStateSetsBothParameters)
{
	struct Case
	{
		const char* what;
		Bytes bytes;
		tresult result;
		ParamValue bypass;
		ParamValue mode;
	};
	// Eight bytes are read and any extra bytes are ignored; 7, 4 or 0 bytes fail with kResultFalse
	// and change neither parameter. The "bypass 2" and "bypass -1" cases both give bypass 1.0.
	const Case cases[] = {
	    {"bypass on, medium", {1, 0, 0, 0, 0, 0, 0, 0x3F}, kResultOk, 1.0, 0.5},
	    {"bypass 2", {2, 0, 0, 0, 0, 0, 0x80, 0x3F}, kResultOk, 1.0, 1.0},
	    {"bypass -1", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, kResultOk, 1.0, 0.0},
	    {"bypass off, 0.25", {0, 0, 0, 0, 0, 0, 0x80, 0x3E}, kResultOk, 0.0, 0.25},
	    {"12 bytes: the first 8 count", {1, 0, 0, 0, 0, 0, 0, 0x3F, 9, 9, 9, 9}, kResultOk, 1.0, 0.5},
	    {"7 bytes", {1, 0, 0, 0, 0, 0, 0}, kResultFalse, 0.0, 1.0},
	    {"4 bytes", {1, 0, 0, 0}, kResultFalse, 0.0, 1.0},
	    {"empty", {}, kResultFalse, 0.0, 1.0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE (c.what);
		InitializedController fixture;
		auto& controller = *fixture.controller;
		// Correction Mode is moved to 1.0 first, so a refused stream shows both parameters left as
		// they were (bypass at its default 0.0).
		controller.setParamNormalized (1, 1.0);
		EXPECT_EQ (controller.setComponentState (streamOf (c.bytes)), c.result);
		EXPECT_EQ (controller.getParamNormalized (0), c.bypass);
		EXPECT_EQ (controller.getParamNormalized (1), c.mode);
	}
	InitializedController fixture;
	EXPECT_EQ (fixture.controller->setComponentState (nullptr), kResultFalse);
}

TEST (VellControllerState, OwnStateIsOneByteThatSwapsTheTextWhenNotZero)
{
	InitializedController fixture;
	auto& controller = *fixture.controller;

	// The saved state is a single zero byte; getState fails both for a null stream and for a
	// stream that accepts no bytes.
	auto saved = hostkit::emptyStream ();
	EXPECT_EQ (controller.getState (saved), kResultOk);
	EXPECT_EQ (bytesOf (*saved), Bytes {0});
	EXPECT_EQ (controller.getState (nullptr), kResultFalse);
	Bytes refused;
	EXPECT_EQ (controller.getState (hostkit::streamTakingAtMost (0, refused)), kResultFalse);

	controller.messageText[0] = u'A';
	controller.messageText[1] = u'B';
	// Index 127 lies past the terminator at index 2, yet it swaps along with the text, so the swap
	// covers the buffer beyond the terminator.
	controller.messageText[127] = 0x1234; // past the terminator: swapped as well
	const auto expectText = [&] (char16_t first, char16_t second, char16_t last) {
		EXPECT_EQ (controller.messageText[0], first);
		EXPECT_EQ (controller.messageText[1], second);
		EXPECT_EQ (controller.messageText[2], 0);
		EXPECT_EQ (controller.messageText[127], last);
	};

	// A zero first byte leaves the text alone, and the bytes after it are not read as text. A
	// first byte of 1 swaps each unit: 'A' 0x0041 becomes 0x4100 and 0x1234 becomes 0x3412. The
	// byte 0x80 is also nonzero and swaps the text back.
	EXPECT_EQ (controller.setState (streamOf ({0, 0x41, 0x42})), kResultOk);
	expectText (u'A', u'B', 0x1234);
	EXPECT_EQ (controller.setState (streamOf ({1})), kResultOk);
	expectText (0x4100, 0x4200, 0x3412);
	EXPECT_EQ (controller.setState (streamOf ({0x80})), kResultOk);
	expectText (u'A', u'B', 0x1234);

	// This call swaps the text again, which is the state that the checks after the refused calls
	// below expect.
	auto stream = streamOf ({1, 1});
	EXPECT_EQ (controller.setState (stream), kResultOk);
	EXPECT_EQ (hostkit::positionOf (*stream), 1) << "only the first byte is read";

	// An empty stream or a null stream is refused, and the text and the parameters stay as they
	// were.
	EXPECT_EQ (controller.setState (streamOf ({})), kResultFalse);
	EXPECT_EQ (controller.setState (nullptr), kResultFalse);
	expectText (0x4100, 0x4200, 0x3412);
	EXPECT_EQ (controller.getParamNormalized (0), 0.0) << "no parameter changes";
}

TEST (VellControllerMessages, LookAheadWithAValueAsksForALatencyRestart)
{
	struct Case
	{
		const char* id;
		bool withValue;
		bool restart;
	};
	// Only the exact id "Look Ahead" with a "Value" attribute asks for a restart; a different
	// case, a trailing space, a prefix, a null id and other ids do not. notify returns
	// kResultFalse in every one of these cases, including the restart.
	const Case cases[] = {
	    {"Look Ahead", true, true},  {"Look Ahead", false, false}, {"look ahead", true, false},
	    {"Look Ahead ", true, false}, {"Look", true, false},        {nullptr, true, false},
	    {"TextMessage", true, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE (c.id ? c.id : "(no id)");
		InitializedController fixture;
		// Each case gets a fresh controller and handler, so restarts from one case cannot appear
		// in another.
		auto handler = owned (new RecordingHandler);
		fixture.controller->setComponentHandler (handler);
		auto message = messageWith (c.id);
		if (c.withValue)
			message->getAttributes ()->setFloat ("Value", 0.0);
		EXPECT_EQ (fixture.controller->notify (message), kResultFalse);
		EXPECT_EQ (handler->restarts, c.restart ? std::vector<int32> {kLatencyChanged} : std::vector<int32> {});
	}

	// Without a component handler, a look-ahead message still returns kResultFalse; a null message
	// returns kInvalidArgument.
	InitializedController withoutHandler;
	auto message = messageWith ("Look Ahead");
	message->getAttributes ()->setFloat ("Value", 1.0);
	EXPECT_EQ (withoutHandler.controller->notify (message), kResultFalse);
	EXPECT_EQ (withoutHandler.controller->notify (nullptr), kInvalidArgument);
}

TEST (VellControllerMessages, AMessageWithoutAttributesIsRefusedQuietly)
{
	InitializedController fixture;
	auto handler = owned (new RecordingHandler);
	fixture.controller->setComponentHandler (handler);
	for (const char* id : {"TextMessage", "Look Ahead"})
	{
		SCOPED_TRACE (id);
		auto message = owned (new MessageWithoutAttributes (id));
		// Standard error is captured to show that neither id prints anything when the attribute
		// list is missing.
		testing::internal::CaptureStderr ();
		EXPECT_EQ (fixture.controller->notify (message), kResultFalse);
		EXPECT_EQ (testing::internal::GetCapturedStderr (), "");
	}
	EXPECT_TRUE (handler->restarts.empty ());
}

TEST (VellControllerMessages, EveryReceivedTextIsOneLineOnStandardError)
{
	InitializedController fixture;
	auto message = messageWith ("TextMessage");
	// The percent sign shows that the text is printed literally and not used as a format string.
	message->getAttributes ()->setString ("Text", u"abc 100%d");

	testing::internal::CaptureStderr ();
	EXPECT_EQ (fixture.controller->notify (message), kResultOk);
	// receiveText with null returns kResultOk and prints nothing, while "%s%n" is printed as it
	// is, one prefixed line per text.
	EXPECT_EQ (fixture.controller->receiveText (nullptr), kResultOk);
	EXPECT_EQ (fixture.controller->receiveText ("%s%n"), kResultOk);
	EXPECT_EQ (testing::internal::GetCapturedStderr (),
	           "[VellController] received: abc 100%d\n[VellController] received: %s%n\n");
}
