// Messages that a host or a peer may hand to either side of the built
// plug-in, well formed or not: each side answers with a result code, and the
// controller's received-text line carries what fits, ill-formed parts as
// U+FFFD.
#include "built_bundle.h"

#include "tools/host/plugin_instance.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <array>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using entry_test::BuiltBundle;

namespace {

enum class Attributes
{
	none,   ///< getAttributes answers null
	empty,  ///< a list without attributes
	text,   ///< "Text" holds the row's text
	value,  ///< "Value" holds 0.0
	binary, ///< "MyData" holds 100 bytes
};

/**
 * A message as a host may hand one over: any ID or none, an attribute list
 * or none. It counts how often its attribute list is asked for.
 */
class ProbeMessage : public IMessage
{
public:
	// A null id leaves the stored string empty but clears hasId, so getMessageID answers null
	// rather than an empty string. With Attributes::none the list stays null, and getAttributes
	// then hands out null.
	ProbeMessage (const char* id, Attributes kind, const std::u16string& text) : id (id ? id : ""), hasId (id)
	{
		FUNKNOWN_CTOR
		if (kind != Attributes::none)
			list = owned (new HostAttributeList);
		// Each of these kinds differs from none, so the list exists by the time a setter runs.
		if (kind == Attributes::text)
			list->setString ("Text", text.c_str ()); // the SDK's list: 256 units or more come back unterminated
		if (kind == Attributes::value)
			list->setFloat ("Value", 0.0);
		if (kind == Attributes::binary)
		{
			// Zero-filled bytes: only the ID and the list's shape matter to the rows, not the
			// contents.
			std::array<unsigned char, 100> data {};
			list->setBinary ("MyData", data.data (), static_cast<uint32> (data.size ()));
		}
	}
	virtual ~ProbeMessage () { FUNKNOWN_DTOR }

	const char* PLUGIN_API getMessageID () override { return hasId ? id.c_str () : nullptr; }
	void PLUGIN_API setMessageID (const char* newId) override
	{
		hasId = newId;
		id = newId ? newId : "";
	}
	IAttributeList* PLUGIN_API getAttributes () override
	{
		// Counted on every call, even when the list is null, so the rows' ask counts measure how
		// often a side looked, not what it found.
		++attributeRequests;
		return list;
	}

	int attributeRequests = 0;

	DECLARE_FUNKNOWN_METHODS

private:
	std::string id;
	bool hasId;
	IPtr<HostAttributeList> list;
};

IMPLEMENT_FUNKNOWN_METHODS (ProbeMessage, IMessage, IMessage::iid)

std::string receivedLine (const std::string& text)
{
	return "[VellController] received: " + text + "\n";
}

// Rows expect one of these for each ill-formed part of the text.
const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

std::u16string units (std::size_t count, char16_t unit = u'a')
{
	return std::u16string (count, unit);
}

// One case for both sides: the same row builds the message for the processor and the one for the
// controller, and both must answer the same code.
struct MessageRow
{
	const char* what;
	bool sent;               ///< false: notify gets a null message
	const char* id;          ///< null: the message has no ID
	Attributes attributes;
	std::u16string text;
	tresult answer;          ///< from either side
	std::string stderrOutput; ///< what the controller writes
	int processorAsks;       ///< requests for the attribute list by the processor
	int controllerAsks;      ///< by the controller
};

const std::vector<MessageRow>& messageRows ()
{
	// Built once on first use; receivedLine and the concatenations keep it from being a constant.
	// In the 256-unit row the controller prints only 255 'a', as the 300-unit row does. When a
	// pair starts at unit 254 of the text, the 255 units that come back end on its high surrogate
	// alone, which prints as one replacement. Look-ahead rows expect the controller to ask once
	// and the processor never.
	static const std::vector<MessageRow> rows = {
	    {"null message", false, nullptr, Attributes::none, u"", kInvalidArgument, "", 0, 0},
	    {"no ID", true, nullptr, Attributes::text, u"abc", kResultFalse, "", 0, 0},
	    {"text message without attribute list", true, "TextMessage", Attributes::none, u"", kResultFalse, "", 1, 1},
	    {"text message without Text", true, "TextMessage", Attributes::empty, u"", kResultFalse, "", 1, 1},
	    {"abc", true, "TextMessage", Attributes::text, u"abc", kResultOk, receivedLine ("abc"), 1, 1},
	    {"empty text", true, "TextMessage", Attributes::text, u"", kResultOk, receivedLine (""), 1, 1},
	    {"surrogate pair", true, "TextMessage", Attributes::text, u"a\xD83C\xDFB5", kResultOk,
	     receivedLine ("a\xF0\x9F\x8E\xB5"), 1, 1},
	    {"lone high surrogate", true, "TextMessage", Attributes::text, u"ab\xD800" u"c", kResultOk,
	     receivedLine ("ab" + replacement + "c"), 1, 1},
	    {"lone low surrogate", true, "TextMessage", Attributes::text, u"ab\xDC00" u"c", kResultOk,
	     receivedLine ("ab" + replacement + "c"), 1, 1},
	    {"reversed pair", true, "TextMessage", Attributes::text, u"\xDFB5\xD83C", kResultOk,
	     receivedLine (replacement + replacement), 1, 1},
	    {"pair cut at the end", true, "TextMessage", Attributes::text, u"ab\xD83C", kResultOk,
	     receivedLine ("ab" + replacement), 1, 1},
	    {"255 units", true, "TextMessage", Attributes::text, units (255), kResultOk,
	     receivedLine (std::string (255, 'a')), 1, 1},
	    {"256 units: the buffer comes back full", true, "TextMessage", Attributes::text, units (256), kResultOk,
	     receivedLine (std::string (255, 'a')), 1, 1},
	    {"300 units", true, "TextMessage", Attributes::text, units (300), kResultOk,
	     receivedLine (std::string (255, 'a')), 1, 1},
	    {"pair across the buffer's end", true, "TextMessage", Attributes::text, units (254) + u"\xD83C\xDFB5",
	     kResultOk, receivedLine (std::string (254, 'a') + replacement), 1, 1},
	    {"binary message", true, "BinaryMessage", Attributes::binary, u"", kResultFalse, "", 0, 0},
	    {"other ID with a text", true, "Text Message", Attributes::text, u"abc", kResultFalse, "", 0, 0},
	    {"look ahead", true, "Look Ahead", Attributes::value, u"", kResultFalse, "", 0, 1},
	    {"look ahead without attribute list", true, "Look Ahead", Attributes::none, u"", kResultFalse, "", 0, 1},
	};
	return rows;
}

// Loads the bundle through BuiltBundle, then creates one instance from its factory; a failed
// create stops the test with the host's error text.
struct ConnectedInstance : BuiltBundle
{
	void SetUp () override
	{
		BuiltBundle::SetUp ();
		std::string error;
		instance = host::PluginInstance::create (module->factory (), error);
		ASSERT_TRUE (instance) << error;
	}
	void TearDown () override { instance.reset (); }

	std::unique_ptr<host::PluginInstance> instance;
};

} // namespace

TEST_F (ConnectedInstance, EveryMessageGetsAResultCodeOnBothSides)
{
	// FUnknownPtr queries for IConnectionPoint and stays null when a side lacks it, which the
	// assertion below catches.
	auto processor = FUnknownPtr<IConnectionPoint> (&instance->component ());
	auto controller = FUnknownPtr<IConnectionPoint> (&instance->controller ());
	ASSERT_TRUE (processor && controller);

	for (const auto& row : messageRows ())
	{
		SCOPED_TRACE (row.what);
		// Separate messages for each side keep the two attribute counters apart.
		auto toProcessor = owned (new ProbeMessage (row.id, row.attributes, row.text));
		auto toController = owned (new ProbeMessage (row.id, row.attributes, row.text));

		// Capturing around each notify on its own ties any output to one side: the processor must
		// stay silent, and the controller must print only the row's line.
		testing::internal::CaptureStderr ();
		EXPECT_EQ (processor->notify (row.sent ? toProcessor.get () : nullptr), row.answer);
		EXPECT_EQ (testing::internal::GetCapturedStderr (), "") << "the processor writes nothing";

		testing::internal::CaptureStderr ();
		EXPECT_EQ (controller->notify (row.sent ? toController.get () : nullptr), row.answer);
		EXPECT_EQ (testing::internal::GetCapturedStderr (), row.stderrOutput);

		// For the null row notify never sees the message, so its counter stays at 0 whatever the
		// row holds.
		EXPECT_EQ (toProcessor->attributeRequests, row.sent ? row.processorAsks : 0);
		EXPECT_EQ (toController->attributeRequests, row.sent ? row.controllerAsks : 0);
	}
	// The handler collects restart requests across all rows, so this checks the whole loop at
	// once: the look-ahead row without a list must not add a second entry.
	EXPECT_EQ (instance->handler ().restarts (), std::vector<int32> {kLatencyChanged})
	    << "only the look-ahead message with a value asks for a restart";
}

TEST_F (BuiltBundle, InstancesActivatedOnSeveralThreadsAtOnceEachTellTheirController)
{
	// 4 threads of 25 rounds each, so every setActive text below must appear 100 times.
	constexpr int threadCount = 4;
	constexpr int rounds = 25;
	std::vector<std::unique_ptr<host::PluginInstance>> instances;
	for (int i = 0; i < threadCount; ++i)
	{
		std::string error;
		instances.push_back (host::PluginInstance::create (module->factory (), error));
		ASSERT_TRUE (instances.back ()) << error;
	}

	// One capture spans all threads, so the output of every instance lands in one string.
	testing::internal::CaptureStderr ();
	std::vector<std::thread> threads;
	for (auto& instance : instances)
		threads.emplace_back ([&component = instance->component ()] {
			for (int round = 0; round < rounds; ++round)
			{
				component.setActive (true);
				component.setActive (false);
			}
		});
	for (auto& thread : threads)
		thread.join ();
	const std::string output = testing::internal::GetCapturedStderr ();

	const auto count = [&output] (const std::string& text) {
		int found = 0;
		// Each search resumes past the end of the last match, so matches are counted without
		// overlap. The "(true)" and "(false)" texts differ, so neither count includes the other.
		for (auto at = output.find (text); at != std::string::npos; at = output.find (text, at + text.size ()))
			++found;
		return found;
	};
	EXPECT_EQ (count ("VellProcessor::setActive (true)"), threadCount * rounds);
	EXPECT_EQ (count ("VellProcessor::setActive (false)"), threadCount * rounds);
	instances.clear ();
}
