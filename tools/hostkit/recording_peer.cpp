/*
 * Acts as a component's connection peer for tests. It keeps at most one unowned partner pointer,
 * which connect sets and disconnect clears. Through notify it copies each message's ID and its
 * "Text", "MyData" and "Value" attributes into a list, which messages and texts read and clear
 * empties. connectTo asks the other side to connect back first, so a refusal leaves this peer
 * unconnected.
 */
#include "tools/hostkit/recording_peer.h"

#include "base/source/fstring.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace hostkit {

namespace {

void readAttributes (IAttributeList& attributes, ReceivedMessage& record)
{
	TChar text[256] = {};
	// Each attribute is looked up on its own, so a missing one leaves its has-flag false and its
	// field at the default.
	if (attributes.getString ("Text", text, sizeof (text)) == kResultOk)
	{
		String converted (text);
		converted.toMultiByte (kCP_Utf8);
		record.hasText = true;
		record.text = converted.text8 ();
	}

	const void* data = nullptr;
	uint32 size = 0;
	if (attributes.getBinary ("MyData", data, size) == kResultOk)
	{
		record.hasData = true;
		// A binary attribute that is present but empty or null still sets hasData, with data left
		// empty.
		if (data && size > 0)
		{
			const auto* bytes = static_cast<const unsigned char*> (data);
			record.data.assign (bytes, bytes + size);
		}
	}

	double value = 0.0;
	if (attributes.getFloat ("Value", value) == kResultOk)
	{
		record.hasValue = true;
		record.value = value;
	}
}

} // namespace

IMPLEMENT_FUNKNOWN_METHODS (RecordingPeer, IConnectionPoint, IConnectionPoint::iid)

RecordingPeer::RecordingPeer ()
{
	FUNKNOWN_CTOR
}

RecordingPeer::~RecordingPeer ()
{
	FUNKNOWN_DTOR
}

tresult RecordingPeer::connectTo (IConnectionPoint* peer)
{
	if (!peer)
		return kInvalidArgument;
	const tresult theirs = peer->connect (this);
	if (theirs != kResultOk)
		return theirs;
	return connect (peer);
}

std::vector<std::string> RecordingPeer::texts () const
{
	std::vector<std::string> result;
	for (const auto& message : received)
		if (message.id == "TextMessage" && message.hasText)
			result.push_back (message.text);
	return result;
}

tresult PLUGIN_API RecordingPeer::connect (IConnectionPoint* peer)
{
	if (!peer)
		return kInvalidArgument;
	// A second connect is refused with kResultFalse until disconnect clears the partner, even when
	// it names the same peer.
	if (other)
		return kResultFalse;
	other = peer;
	return kResultOk;
}

tresult PLUGIN_API RecordingPeer::disconnect (IConnectionPoint* peer)
{
	// Only the peer stored by connect can be disconnected; any other pointer, or none, answers
	// kResultFalse.
	if (!other || peer != other)
		return kResultFalse;
	other = nullptr;
	return kResultOk;
}

tresult PLUGIN_API RecordingPeer::notify (IMessage* message)
{
	if (!message)
		return kInvalidArgument;
	ReceivedMessage record;
	if (const char* id = message->getMessageID ())
		record.id = id;
	if (IAttributeList* attributes = message->getAttributes ())
		readAttributes (*attributes, record);
	received.push_back (std::move (record));
	return kResultOk;
}

} // namespace hostkit
