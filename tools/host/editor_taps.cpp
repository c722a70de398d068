/*
 * Two pass-through objects sit between the host and the plug-in. PrintingComponentHandler writes
 * each edit the controller reports as one line, then forwards it to the next handler and returns
 * that handler's result, or kResultOk when there is none. MessageTap writes each message passing
 * between component and controller as its label, the message ID, a Text attribute converted from
 * UTF-16 to UTF-8, and the MyData bytes in hex, then hands the message to its target. Both flush
 * after every line, so a process reading the pipe sees each event as it happens.
 */
#include "tools/host/editor_taps.h"

#include <string>

namespace host {

using namespace Steinberg;
using namespace Steinberg::Vst;

IMPLEMENT_FUNKNOWN_METHODS (PrintingComponentHandler, IComponentHandler, IComponentHandler::iid)

PrintingComponentHandler::PrintingComponentHandler (IComponentHandler* next, std::FILE* out)
: next (next), out (out)
{
	FUNKNOWN_CTOR
}

tresult PLUGIN_API PrintingComponentHandler::beginEdit (ParamID id)
{
	std::fprintf (out, "beginEdit %u\n", id);
	std::fflush (out);
	return next ? next->beginEdit (id) : kResultOk;
}

tresult PLUGIN_API PrintingComponentHandler::performEdit (ParamID id, ParamValue valueNormalized)
{
	std::fprintf (out, "performEdit %u %g\n", id, valueNormalized);
	std::fflush (out);
	return next ? next->performEdit (id, valueNormalized) : kResultOk;
}

tresult PLUGIN_API PrintingComponentHandler::endEdit (ParamID id)
{
	std::fprintf (out, "endEdit %u\n", id);
	std::fflush (out);
	return next ? next->endEdit (id) : kResultOk;
}

tresult PLUGIN_API PrintingComponentHandler::restartComponent (int32 flags)
{
	std::fprintf (out, "restartComponent %d\n", flags);
	std::fflush (out);
	return next ? next->restartComponent (flags) : kResultOk;
}

IMPLEMENT_FUNKNOWN_METHODS (MessageTap, IConnectionPoint, IConnectionPoint::iid)

MessageTap::MessageTap (IConnectionPoint* target, const char* label, std::FILE* out)
: target (target), label (label), out (out)
{
	FUNKNOWN_CTOR
}

// A tap accepts any non-null peer but does not store it; messages only ever go to the target fixed
// at construction.
tresult PLUGIN_API MessageTap::connect (IConnectionPoint* other)
{
	return other ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API MessageTap::disconnect (IConnectionPoint* other)
{
	return other ? kResultOk : kInvalidArgument;
}

// UTF-16 up to its first zero unit as UTF-8; a lone surrogate becomes U+FFFD.
static std::string toUtf8 (const TChar* text, size_t capacity)
{
	std::string result;
	for (size_t i = 0; i < capacity && text[i]; ++i)
	{
		// The cast through char16_t reads each TChar as an unsigned 16-bit unit before the range
		// checks.
		uint32_t c = static_cast<char16_t> (text[i]);
		// A high surrogate followed by a low one combines into one code point, e.g. D83D DE00
		// gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate at the end of the
		// buffer, or an unpaired low one, becomes U+FFFD.
		if (c >= 0xD800 && c < 0xDC00 && i + 1 < capacity && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
			c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t> (text[++i]) - 0xDC00);
		else if (c >= 0xD800 && c < 0xE000)
			c = 0xFFFD;
		// Standard UTF-8 byte lengths by range, e.g. U+00E9 becomes 0xC0|(0xE9>>6) = 0xC3 and
		// 0x80|(0xE9&0x3F) = 0xA9.
		if (c < 0x80)
			result += static_cast<char> (c);
		else if (c < 0x800)
			result += {static_cast<char> (0xC0 | (c >> 6)), static_cast<char> (0x80 | (c & 0x3F))};
		else if (c < 0x10000)
			result += {static_cast<char> (0xE0 | (c >> 12)), static_cast<char> (0x80 | ((c >> 6) & 0x3F)),
			           static_cast<char> (0x80 | (c & 0x3F))};
		else
			result += {static_cast<char> (0xF0 | (c >> 18)), static_cast<char> (0x80 | ((c >> 12) & 0x3F)),
			           static_cast<char> (0x80 | ((c >> 6) & 0x3F)), static_cast<char> (0x80 | (c & 0x3F))};
	}
	return result;
}

static std::string describe (IMessage* message)
{
	// A message without an ID is still printed, as "(no id)".
	std::string line = message->getMessageID () ? message->getMessageID () : "(no id)";
	IAttributeList* attributes = message->getAttributes ();
	if (!attributes)
		return line;
	// The buffer is zeroed and its size is passed in bytes (512); toUtf8 then stops at the first
	// zero unit or after 256 units.
	TChar text[256] {};
	if (attributes->getString ("Text", text, sizeof (text)) == kResultOk)
		line += " Text=" + toUtf8 (text, 256);
	const void* data = nullptr;
	uint32 size = 0;
	if (attributes->getBinary ("MyData", data, size) == kResultOk)
	{
		line += " MyData=";
		// Each byte becomes two lowercase hex digits, high nibble first, e.g. 0xA5 gives "a5".
		static const char digits[] = "0123456789abcdef";
		for (uint32 i = 0; i < size; ++i)
		{
			const auto byte = static_cast<const unsigned char*> (data)[i];
			line += digits[byte >> 4];
			line += digits[byte & 15];
		}
	}
	return line;
}

tresult PLUGIN_API MessageTap::notify (IMessage* message)
{
	if (!message)
		return kInvalidArgument;
	std::fprintf (out, "%s %s\n", label, describe (message).c_str ());
	std::fflush (out);
	// The target's answer is returned unchanged, so the sender sees the same result it would get
	// over a direct connection.
	return target->notify (message);
}

} // namespace host
