/*
 * Checks TextMessage::send, which passes a text to a component's connected peer in a message made
 * through the host context. ConnectedSender wires a ComponentBase to a host and to a
 * RecordingPeer, whose record shows what arrived. The first test fixes the conversion to
 * well-formed UTF-16, cut at 255 units without splitting a surrogate pair. The second shows send
 * answering kResultFalse, with nothing sent, when the host, the attribute list or the peer is
 * missing.
 */
#include "vstlayer/vst/text_messages.h"

#include "tools/hostkit/host_context.h"
#include "tools/hostkit/recording_peer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

/** A host whose messages come without an attribute list. */
class HostOfBareMessages : public hostkit::HostContext
{
public:
	// Only an IMessage asked for by its own iid becomes a BareMessage; every other request goes to
	// the ordinary host.
	tresult PLUGIN_API createInstance (TUID cid, TUID iid, void** obj) override
	{
		if (FUID::fromTUID (cid) != IMessage::iid || FUID::fromTUID (iid) != IMessage::iid)
			return HostContext::createInstance (cid, iid, obj);
		*obj = static_cast<IMessage*> (new BareMessage);
		return kResultOk;
	}

private:
	class BareMessage : public IMessage
	{
	public:
		BareMessage () { FUNKNOWN_CTOR }
		virtual ~BareMessage () { FUNKNOWN_DTOR }
		const char* PLUGIN_API getMessageID () override { return "TextMessage"; }
		void PLUGIN_API setMessageID (const char*) override {}
		IAttributeList* PLUGIN_API getAttributes () override { return nullptr; }
		DECLARE_FUNKNOWN_METHODS
	};
};

IMPLEMENT_FUNKNOWN_METHODS (HostOfBareMessages::BareMessage, IMessage, IMessage::iid)

/** A component initialized with `host` and connected to a recording peer. */
struct ConnectedSender
{
	// With a null host the component stays uninitialized, but the peer connects either way.
	explicit ConnectedSender (IPtr<hostkit::HostContext> host) : host (host)
	{
		if (host)
			sender->initialize (host);
		peer.connectTo (sender);
	}
	~ConnectedSender () { sender->terminate (); }

	IPtr<hostkit::HostContext> host;
	IPtr<ComponentBase> sender = owned (new ComponentBase);
	hostkit::RecordingPeer peer;
};

const std::string musicalNote = "\xF0\x9F\x8E\xB5"; // U+1F3B5, two UTF-16 units

TEST (TextMessageSend, TheTextTravelsAsWellFormedUtf16OfAtMost255Units)
{
	struct Case
	{
		const char* what;
		const char* text;
		std::string received;
	};
	const std::string units255 (255, 'a'), units256 (256, 'a'), units300 (300, 'a');
	// 254 letters and the two-unit note make 256 units, so a cut at 255 would split the pair; the
	// whole note is dropped and 254 letters arrive. With 253 letters the note ends exactly at unit
	// 255 and passes whole.
	const std::string up254 = std::string (254, 'a') + musicalNote;
	const std::string up253 = std::string (253, 'a') + musicalNote;
	const Case cases[] = {
	    {"plain", "abc", "abc"},
	    {"null", nullptr, ""},
	    {"ill-formed UTF-8", "a\xFF" "b\xE2\x82", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
	    {"255 units", units255.c_str (), units255},
	    {"256 units", units256.c_str (), units255},
	    {"300 units", units300.c_str (), units255},
	    {"a pair ending at unit 255", up253.c_str (), up253},
	    {"a pair across the cut", up254.c_str (), std::string (254, 'a')},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE (c.what);
		// Each case gets a fresh sender and peer, so each peer records exactly one text.
		ConnectedSender connected (owned (new hostkit::HostContext));
		EXPECT_EQ (TextMessage::send (*connected.sender, c.text), kResultOk);
		EXPECT_EQ (connected.peer.texts (), std::vector<std::string> {c.received});
	}
}

TEST (TextMessageSend, WithoutAMessageToFillOrAPeerNothingGoesOut)
{
	struct Case
	{
		const char* what;
		IPtr<hostkit::HostContext> host;
		bool connected;
	};
	const Case cases[] = {
	    {"no host context", nullptr, true},
	    {"the host's message has no attribute list", owned (new HostOfBareMessages), true},
	    {"no peer", owned (new hostkit::HostContext), false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE (c.what);
		ConnectedSender connected (c.host);
		// Disconnecting after construction leaves a sender that has a host but no peer.
		if (!c.connected)
			connected.sender->disconnect (&connected.peer);
		EXPECT_EQ (TextMessage::send (*connected.sender, "abc"), kResultFalse);
		EXPECT_TRUE (connected.peer.messages ().empty ());
	}
}

} // namespace
