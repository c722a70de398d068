/*
 * Exercises the message sub-controllers that VellController creates for "MessageController" nodes,
 * through the ConnectedController fixture with a recording peer on the other end of the
 * connection. The tests cover how the controller lists its sub-controllers and drops them when
 * their containers are released, and which text field each one serves. They cover what ending an
 * edit on the send button with tag 1000 sends, and how it resets the button. They also cover the
 * one messageText buffer that every scope reads and writes: a 127-unit cap, UTF-8 in the views
 * against UTF-16 in the buffer, replacement of ill-formed parts, and setState refreshing every
 * open field.
 */
#include "tests/controller/message_controller_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_controller {
namespace {

// 100 bytes holding 0 to 99 in order, the payload the binary message is expected to carry.
std::vector<unsigned char> expectedBinaryData ()
{
	std::vector<unsigned char> data (100);
	for (size_t i = 0; i < data.size (); ++i)
		data[i] = static_cast<unsigned char> (i);
	return data;
}

// Ids in the order the peer received them, so the tests can check both which messages were sent
// and in what sequence.
std::vector<std::string> messageIds (const hostkit::RecordingPeer& peer)
{
	std::vector<std::string> ids;
	for (const auto& message : peer.messages ())
		ids.push_back (message.id);
	return ids;
}

class MessageControllerTest : public testing::Test
{
protected:
	// Each test gets its own initialized, connected controller, terminated when the fixture is
	// destroyed.
	ConnectedController editor;
};

TEST_F (MessageControllerTest, SubControllersAreListedInCreationOrderAndLeaveWhenTheirViewsGo)
{
	auto first = editor.openScope ();
	auto second = editor.openScope ();
	ASSERT_NE (first.subController, nullptr);
	EXPECT_EQ (editor.controller->messageControllers,
	           (std::vector<MessageController*> {first.subController, second.subController}));
	EXPECT_EQ (first.subController->textEdit, first.field);
	EXPECT_EQ (second.subController->textEdit, second.field);

	// Releasing a container removes its sub-controller from the list, and the remaining ones keep
	// their order.
	first.close ();
	EXPECT_EQ (editor.controller->messageControllers, (std::vector<MessageController*> {second.subController}));
	second.close ();
	EXPECT_TRUE (editor.controller->messageControllers.empty ());
}

TEST_F (MessageControllerTest, SendButtonAboveHalfSendsTheTextThenTheBinaryMessageAndResets)
{
	auto scope = editor.openScope ();
	scope.type ("hello");
	// A value of 1.0 counts as a press: it sends the typed text first, then the binary message,
	// and resets the button to 0.
	scope.endSendEdit (1.f);

	EXPECT_EQ (messageIds (editor.peer), (std::vector<std::string> {"TextMessage", "BinaryMessage"}));
	EXPECT_EQ (editor.peer.texts (), (std::vector<std::string> {"hello"}));
	const auto& binary = editor.peer.messages ().back ();
	ASSERT_TRUE (binary.hasData);
	EXPECT_EQ (binary.data, expectedBinaryData ());
	EXPECT_EQ (scope.sendButton->getValue (), 0.f);
	scope.close ();
}

TEST_F (MessageControllerTest, OtherValuesAndTagsDoNothing)
{
	struct Case
	{
		int32_t tag;
		float value;
	};
	// 0.5 is not above half, 0 is released, and tags 999 and 1001 are not the send tag, so none of
	// these may send, and the button keeps the value it was given.
	for (const Case c : {Case {1000, 0.5f}, Case {1000, 0.f}, Case {999, 1.f}, Case {1001, 1.f}})
	{
		auto scope = editor.openScope ();
		scope.sendButton->setTag (c.tag);
		scope.endSendEdit (c.value);
		EXPECT_TRUE (editor.peer.messages ().empty ()) << "tag " << c.tag << " value " << c.value;
		EXPECT_EQ (scope.sendButton->getValue (), c.value) << "tag " << c.tag << " value " << c.value;
		scope.close ();
	}
}

TEST_F (MessageControllerTest, SendWithoutFieldSendsOnlyTheBinaryMessage)
{
	auto scope = editor.openScope ();
	// Removing the served field clears textEdit, so a send then has no text message to go with the
	// binary one.
	scope.container->removeView (scope.field);
	EXPECT_EQ (scope.subController->textEdit, nullptr);

	scope.endSendEdit (1.f);
	EXPECT_EQ (messageIds (editor.peer), (std::vector<std::string> {"BinaryMessage"}));
	EXPECT_EQ (scope.sendButton->getValue (), 0.f);
	scope.close ();
}

TEST_F (MessageControllerTest, SendWithoutPeerStillResetsTheButton)
{
	auto scope = editor.openScope ();
	// With the peer disconnected nothing reaches it, yet the button must still go back to 0.
	editor.controller->disconnect (&editor.peer);
	scope.endSendEdit (1.f);
	EXPECT_TRUE (editor.peer.messages ().empty ());
	EXPECT_EQ (scope.sendButton->getValue (), 0.f);
	scope.close ();
}

TEST_F (MessageControllerTest, LostFocusKeepsAtMost127UnitsAndALaterEditorShowsThem)
{
	auto scope = editor.openScope ();
	std::string text;
	// 200 letters cycling a to z, all single-byte, so 127 characters are exactly 127 stored units.
	for (int i = 0; i < 200; ++i)
		text += static_cast<char> ('a' + i % 26);
	scope.type (text);
	EXPECT_EQ (editor.messageText (), std::u16string (text.begin (), text.begin () + 127));
	scope.close ();

	// A new scope's field is filled from the stored text when the field is verified.
	auto later = editor.openScope ();
	EXPECT_EQ (later.field->getText ().getString (), text.substr (0, 127));
	later.close ();
}

TEST_F (MessageControllerTest, EmptiedFieldEmptiesTheMessageText)
{
	// Writes the buffer directly, before the scope exists, so the field must pick the text up at
	// verify time.
	editor.setMessageText (u"old");
	auto scope = editor.openScope ();
	EXPECT_EQ (scope.field->getText ().getString (), "old");
	scope.type ("");
	EXPECT_EQ (editor.messageText (), u"");
	scope.close ();
}

TEST_F (MessageControllerTest, OnlyTheFieldVerifiedLastIsServed)
{
	auto scope = editor.openScope ();
	// Verifying a second text field makes it the served one, and the first field is no longer
	// followed.
	auto* second = scope.add (new VSTGUI::CTextEdit (VSTGUI::CRect (0, 30, 232, 54)));
	EXPECT_EQ (scope.subController->textEdit, second);

	scope.type ("first field");
	EXPECT_EQ (editor.messageText (), u"");
	// Removing the field that is not served leaves textEdit on the second one.
	scope.container->removeView (scope.field);
	EXPECT_EQ (scope.subController->textEdit, second);

	second->setText ("second field");
	// Here the focus loss comes from the view itself rather than from the fixture calling
	// viewLostFocus.
	second->looseFocus ();
	EXPECT_EQ (editor.messageText (), u"second field");
	scope.close ();
}

TEST_F (MessageControllerTest, ViewsOtherThanTextFieldsPassThrough)
{
	auto scope = editor.openScope ();
	auto* button = new VSTGUI::COnOffButton (VSTGUI::CRect (0, 0, 10, 10));
	// A non-text view is returned unchanged and textEdit keeps the field. The button was never
	// added to a container, so the test releases it.
	EXPECT_EQ (scope.subController->verifyView (button, VSTGUI::UIAttributes (), nullptr), button);
	EXPECT_EQ (scope.subController->textEdit, scope.field);
	button->forget ();
	scope.close ();
}

TEST_F (MessageControllerTest, TwoScopesShareOneMessageText)
{
	auto first = editor.openScope ();
	auto second = editor.openScope ();
	first.type ("typed in the first");
	EXPECT_EQ (editor.messageText (), u"typed in the first");
	// Typing in the first field does not update the second; only setState refreshes every open
	// field.
	EXPECT_EQ (second.field->getText ().getString (), "");

	editor.setMessageText (u"restored");
	// A one-byte state stream of 0x00 leaves the buffer as it is and pushes it into both fields.
	auto stream = hostkit::streamOf ({0x00});
	EXPECT_EQ (editor.controller->setState (stream), Steinberg::kResultOk);
	EXPECT_EQ (first.field->getText ().getString (), "restored");
	EXPECT_EQ (second.field->getText ().getString (), "restored");
	first.close ();
	second.close ();
}

TEST_F (MessageControllerTest, SetStateWithSwapByteShowsTheSwappedText)
{
	auto scope = editor.openScope ();
	editor.setMessageText (u"AB");
	// A first byte of 0x01 swaps the two bytes of every stored unit, so 'A' (0x0041) becomes
	// 0x4100.
	auto stream = hostkit::streamOf ({0x01});
	EXPECT_EQ (editor.controller->setState (stream), Steinberg::kResultOk);
	EXPECT_EQ (scope.field->getText ().getString (), "\xE4\x84\x80\xE4\x88\x80"); // U+4100 U+4200
	scope.close ();
}

// Text that is not well formed never fails an operation: each ill-formed
// part shows, or is stored, as U+FFFD.
TEST_F (MessageControllerTest, IllFormedTextIsReplacedNotRefused)
{
	auto scope = editor.openScope ();
	// The literal is split so that the \xFF escape ends before the b. That byte never occurs in
	// valid UTF-8 and is stored as one replacement unit.
	scope.type ("a\xFF" "b");
	EXPECT_EQ (editor.messageText (), u"a\uFFFDb");
	// The replacement unit goes out in its own UTF-8 encoding, not as the original byte.
	scope.endSendEdit (1.f);
	EXPECT_EQ (editor.peer.texts (), std::vector<std::string> {"a\xEF\xBF\xBD" "b"});

	// U+00D8 byte-swapped is an unpaired surrogate unit.
	editor.setMessageText (u"x\u00D8y");
	// Swapping turns the middle unit into 0xD800, a high surrogate with no low unit after it. It
	// is stored as it is but shown as a replacement.
	auto stream = hostkit::streamOf ({0x01});
	EXPECT_EQ (editor.controller->setState (stream), Steinberg::kResultOk);
	EXPECT_EQ (editor.messageText (), u"\x7800\xD800\x7900");
	EXPECT_EQ (scope.field->getText ().getString (), "\xE7\xA0\x80\xEF\xBF\xBD\xE7\xA4\x80");
	scope.close ();
}

TEST_F (MessageControllerTest, CutThroughASurrogatePairKeepsItsFirstUnitAndShowsAReplacement)
{
	auto scope = editor.openScope ();
	const std::string prefix (126, 'x');
	// 126 single-byte characters plus one that needs two UTF-16 units make 128 units. The cap
	// stores the high unit alone rather than dropping the whole character.
	scope.type (prefix + "\xF0\x9F\x8E\xB5"); // U+1F3B5: units D83C DFB5, the cut falls between them
	const std::u16string stored = editor.messageText ();
	ASSERT_EQ (stored.size (), 127u);
	EXPECT_EQ (stored.back (), u'\xD83C');
	scope.close ();

	auto later = editor.openScope ();
	// The lone high unit cannot be shown, so the later field shows the prefix followed by one
	// replacement character.
	EXPECT_EQ (later.field->getText ().getString (), prefix + "\xEF\xBF\xBD");
	later.close ();
}

} // namespace
} // namespace testing_controller
