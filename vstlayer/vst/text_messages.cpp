#include "vstlayer/vst/text_messages.h"

#include "vstlayer/vst/string_convert.h"

#include <cstring>
#include <new>
#include <string>

namespace Steinberg {
namespace Vst {
namespace TextMessage {
namespace {

constexpr const char8* kTextMessageId = "TextMessage";
constexpr const char8* kTextAttribute = "Text";

bool isHighSurrogate (char16_t unit)
{
	return unit >= 0xD800 && unit <= 0xDBFF;
}

/** `text` as UTF-16 cut to the units that travel, no pair split by the cut. */
std::u16string travellingUnits (const char8* text)
{
	std::u16string units = StringConvert::convert (std::string (text ? text : ""));
	if (units.size () > static_cast<size_t> (maxUnits))
	{
		units.resize (maxUnits);
		if (isHighSurrogate (units.back ()))
			units.pop_back ();
	}
	return units;
}

bool isTextMessage (FIDString messageId)
{
	return messageId && std::strcmp (messageId, kTextMessageId) == 0;
}

} // namespace

tresult send (const ComponentBase& sender, const char8* text)
{
	auto message = owned (sender.allocateMessage ());
	if (!message)
		return kResultFalse;
	IAttributeList* attributes = message->getAttributes ();
	if (!attributes)
		return kResultFalse;
	message->setMessageID (kTextMessageId);
	std::u16string units;
	try
	{
		units = travellingUnits (text);
	}
	catch (const std::bad_alloc&)
	{
		return kResultFalse;
	}
	attributes->setString (kTextAttribute, units.c_str ());
	return sender.sendMessage (message);
}

tresult notify (ComponentBase& receiver, IMessage* message)
{
	if (!message)
		return kInvalidArgument;
	if (!isTextMessage (message->getMessageID ()))
		return kResultFalse;
	IAttributeList* attributes = message->getAttributes ();
	if (!attributes)
		return kResultFalse;

	// A list may fill the whole buffer and leave out the zero (the SDK's own
	// host list does for 256 units or more): the last unit is ours.
	TChar text[maxUnits + 1] = {};
	if (attributes->getString (kTextAttribute, text, sizeof (text)) != kResultOk)
		return kResultFalse;
	text[maxUnits] = 0;
	std::string utf8;
	try
	{
		utf8 = StringConvert::convert (text);
	}
	catch (const std::bad_alloc&)
	{
		return kResultFalse;
	}
	return receiver.receiveText (utf8.c_str ());
}

} // namespace TextMessage
} // namespace Vst
} // namespace Steinberg
