// Any message a peer or a host can deliver to the processor's and the
// controller's notify: any ID or none ("TextMessage", "BinaryMessage",
// "Look Ahead" among them), no attribute list, a "Text" of any length and
// any UTF-16 units (unpaired surrogates included) that the list terminates
// or not, also when it fills the caller's whole buffer, binary data of any
// size, and float and integer attributes that are present or not.
//
// Properties, on each side:
// - A null message answers kInvalidArgument; a message whose ID is not
//   "TextMessage" answers kResultFalse; every answer is kResultOk,
//   kResultFalse or kInvalidArgument.
// - Controller: a restart request with exactly the latency-changed flag goes
//   to the component handler once for a "Look Ahead" message whose list holds
//   a "Value" float, and never otherwise.
// - Controller: a "TextMessage" whose list gives a "Text" writes exactly one
//   line "[VellController] received: " + text + "\n" to standard error, and
//   nothing is written otherwise. The text is well-formed UTF-8; it holds
//   the units the list put into the buffer, up to the first zero unit and at
//   most one unit fewer than the buffer, which keeps its terminator; when
//   those are well-formed UTF-16, it is exactly their UTF-8.
// - Processor: nothing is written to standard error.
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/text_check.h"
#include "tests/fuzz/uncounted_funknown.h"

#include "source/controller/vell_controller.h"
#include "source/processor/vell_processor.h"
#include "tools/hostkit/hostkit.h"

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

/** An attribute list whose every answer comes from the fuzz input. */
class FuzzAttributes final : public IAttributeList
{
public:
	explicit FuzzAttributes (FuzzedDataProvider& input)
	{
		if (input.ConsumeIntegralInRange (0, 7) != 7)
		{
			text.emplace ();
			size_t length = input.ConsumeBool () ? input.ConsumeIntegralInRange (0, 8)
			                                     : input.ConsumeIntegralInRange (0, 600);
			for (; length > 0; --length)
			{
				switch (input.ConsumeIntegralInRange (0, 3))
				{
					case 0: text->push_back (static_cast<char16_t> (input.ConsumeIntegralInRange ('a', 'z'))); break;
					case 1: text->push_back (static_cast<char16_t> (input.ConsumeIntegralInRange (0xD800, 0xDFFF))); break;
					default: text->push_back (input.ConsumeIntegral<char16_t> ());
				}
			}
			terminates = input.ConsumeIntegralInRange (0, 3) != 3;
		}
		if (input.ConsumeBool ())
			value = input.ConsumeFloatingPoint<double> ();
		if (input.ConsumeBool ())
			integer = input.ConsumeIntegral<int64> ();
		if (input.ConsumeBool ())
			binary = input.ConsumeBytes<uint8_t> (input.ConsumeIntegralInRange (0, 300));
	}

	tresult PLUGIN_API setInt (AttrID, int64) override { return kResultOk; }
	tresult PLUGIN_API getInt (AttrID, int64& result) override
	{
		if (!integer)
			return kResultFalse;
		result = *integer;
		return kResultOk;
	}
	tresult PLUGIN_API setFloat (AttrID, double) override { return kResultOk; }
	tresult PLUGIN_API getFloat (AttrID id, double& result) override
	{
		if (!value || !id || std::strcmp (id, "Value") != 0)
			return kResultFalse;
		result = *value;
		return kResultOk;
	}
	tresult PLUGIN_API setString (AttrID, const TChar*) override { return kResultOk; }
	/** Copies as many units as fit; the terminator only when it fits too and
	 * this list terminates at all. */
	tresult PLUGIN_API getString (AttrID id, TChar* string, uint32 sizeInBytes) override
	{
		if (!text || !id || std::strcmp (id, "Text") != 0 || !string)
			return kResultFalse;
		capacity = sizeInBytes / sizeof (TChar);
		const size_t copied = std::min<size_t> (text->size (), capacity);
		std::memcpy (string, text->data (), copied * sizeof (TChar));
		if (terminates && copied < capacity)
			string[copied] = 0;
		return kResultOk;
	}
	tresult PLUGIN_API setBinary (AttrID, const void*, uint32) override { return kResultOk; }
	tresult PLUGIN_API getBinary (AttrID, const void*& data, uint32& sizeInBytes) override
	{
		if (!binary)
			return kResultFalse;
		data = binary->empty () ? nullptr : binary->data ();
		sizeInBytes = static_cast<uint32> (binary->size ());
		return kResultOk;
	}
	FUZZ_UNCOUNTED_FUNKNOWN (IAttributeList)

	bool hasValue () const { return value.has_value (); }

	/** The text a receiver can take from the list: the units copied into
	 * its buffer up to the first zero unit, at most capacity - 1 of them.
	 * Null when getString was not asked or had nothing. */
	std::optional<std::u16string> deliverable () const
	{
		if (!text || capacity == 0)
			return std::nullopt;
		std::u16string units = text->substr (0, capacity - 1);
		return units.substr (0, units.find (u'\0'));
	}

private:
	std::optional<std::u16string> text;
	bool terminates = true;
	std::optional<double> value;
	std::optional<int64> integer;
	std::optional<std::vector<uint8_t>> binary;
	size_t capacity = 0;
};

class FuzzMessage final : public IMessage
{
public:
	FuzzMessage (FuzzedDataProvider& input) : attributes (input)
	{
		const char* known[] = {"TextMessage", "BinaryMessage", "Look Ahead", "Look ahead", "TextMessage "};
		switch (input.ConsumeIntegralInRange (0, 6))
		{
			case 0: break;
			case 1: id = input.ConsumeRandomLengthString (40); break;
			default: id = known[input.ConsumeIntegralInRange (0, 4)];
		}
		withAttributes = input.ConsumeIntegralInRange (0, 7) != 7;
	}

	FIDString PLUGIN_API getMessageID () override { return id ? id->c_str () : nullptr; }
	void PLUGIN_API setMessageID (FIDString) override {}
	IAttributeList* PLUGIN_API getAttributes () override { return withAttributes ? &attributes : nullptr; }
	FUZZ_UNCOUNTED_FUNKNOWN (IMessage)

	/** Compares as the receiver sees the ID: up to its first zero byte. */
	bool isCalled (const char* name) const { return id && std::strcmp (id->c_str (), name) == 0; }

	std::optional<std::string> id;
	bool withAttributes = true;
	FuzzAttributes attributes;
};

class RestartCounter final : public IComponentHandler
{
public:
	tresult PLUGIN_API beginEdit (ParamID) override { return kResultOk; }
	tresult PLUGIN_API performEdit (ParamID, ParamValue) override { return kResultOk; }
	tresult PLUGIN_API endEdit (ParamID) override { return kResultOk; }
	tresult PLUGIN_API restartComponent (int32 flags) override
	{
		FUZZ_REQUIRE (flags == kLatencyChanged);
		++restarts;
		return kResultOk;
	}
	FUZZ_UNCOUNTED_FUNKNOWN (IComponentHandler)

	int restarts = 0;
};

/** What notify wrote to standard error (the C stream), and its answer. */
struct Heard
{
	tresult result;
	std::string written;
};

Heard notifyCapturingStderr (IConnectionPoint& receiver, IMessage* message)
{
	char* buffer = nullptr;
	size_t length = 0;
	FILE* capture = open_memstream (&buffer, &length);
	if (!capture)
		std::abort ();
	FILE* saved = stderr;
	stderr = capture;
	const tresult result = receiver.notify (message);
	stderr = saved;
	std::fclose (capture);
	Heard heard {result, std::string (buffer, length)};
	std::free (buffer);
	return heard;
}

void requireCommonAnswer (const Heard& heard, const FuzzMessage* message)
{
	FUZZ_REQUIRE (heard.result == kResultOk || heard.result == kResultFalse || heard.result == kInvalidArgument);
	if (!message)
		FUZZ_REQUIRE (heard.result == kInvalidArgument);
	else if (!message->isCalled ("TextMessage"))
		FUZZ_REQUIRE (heard.result == kResultFalse);
}

void checkController (FuzzedDataProvider& input, hostkit::HostContext& context)
{
	auto controller = owned (static_cast<MyCompanyName::VellController*> (
	    static_cast<IEditController*> (MyCompanyName::VellController::createInstance (nullptr))));
	controller->initialize (&context);
	RestartCounter handler;
	controller->setComponentHandler (&handler);

	std::optional<FuzzMessage> message;
	if (input.ConsumeIntegralInRange (0, 15) != 15)
		message.emplace (input);
	const Heard heard = notifyCapturingStderr (*controller, message ? &*message : nullptr);
	requireCommonAnswer (heard, message ? &*message : nullptr);

	const bool lookAhead = message && message->isCalled ("Look Ahead") && message->withAttributes &&
	                       message->attributes.hasValue ();
	FUZZ_REQUIRE (handler.restarts == (lookAhead ? 1 : 0));

	const std::optional<std::u16string> text =
	    message && message->isCalled ("TextMessage") && message->withAttributes ? message->attributes.deliverable ()
	                                                                            : std::nullopt;
	if (!text)
	{
		FUZZ_REQUIRE (heard.written.empty ());
	}
	else
	{
		const std::string prefix = "[VellController] received: ";
		FUZZ_REQUIRE (heard.result == kResultOk);
		FUZZ_REQUIRE (heard.written.size () >= prefix.size () + 1);
		FUZZ_REQUIRE (heard.written.compare (0, prefix.size (), prefix) == 0);
		FUZZ_REQUIRE (heard.written.back () == '\n');
		const std::string line = heard.written.substr (prefix.size (), heard.written.size () - prefix.size () - 1);
		FUZZ_REQUIRE (isWellFormedUtf8 (line));
		FUZZ_REQUIRE (line.find ('\0') == std::string::npos);
		FUZZ_REQUIRE (line.size () <= 3 * text->size ());
		if (isWellFormedUtf16 (*text))
			FUZZ_REQUIRE (line == utf8Of (*text));
	}
	controller->setComponentHandler (nullptr);
	controller->terminate ();
}

void checkProcessor (FuzzedDataProvider& input, hostkit::HostContext& context)
{
	auto processor = owned (static_cast<VellProcessor*> (
	    static_cast<IAudioProcessor*> (VellProcessor::createInstance (nullptr))));
	processor->initialize (&context);

	std::optional<FuzzMessage> message;
	if (input.ConsumeIntegralInRange (0, 15) != 15)
		message.emplace (input);
	const Heard heard = notifyCapturingStderr (*processor, message ? &*message : nullptr);
	requireCommonAnswer (heard, message ? &*message : nullptr);
	FUZZ_REQUIRE (heard.written.empty ());
	processor->terminate ();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	FuzzedDataProvider input (data, size);
	auto context = owned (new hostkit::HostContext);
	if (input.ConsumeBool ())
		checkController (input, *context);
	else
		checkProcessor (input, *context);
	return 0;
}
