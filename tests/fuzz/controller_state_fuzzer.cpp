// Any sequence of the controller's state calls, with an editor's text field
// open: setComponentState with processor states of any length and content,
// setState and getState of its own one-byte state, message texts of any
// UTF-16 units (swapped by a non-zero byte-order byte into unpaired
// surrogates), text typed into the field as any bytes, and the host's
// parameter queries with any value or text.
//
// Properties, after every call:
// - Both parameters' normalized values are finite and in [0, 1], and
//   getParamStringByValue names each of them.
// - setComponentState: fewer than 8 bytes is kResultFalse and changes no
//   parameter; otherwise kResultOk with the stream right after the 8th byte,
//   "Bypass" 1 for a non-zero flag and 0 for 0, and "Correction Mode" the
//   stored float when it lies in [0, 1], the nearer end when it is finite
//   and outside.
// - setState: no byte is kResultFalse and changes nothing; otherwise
//   kResultOk, one byte read, the message text byte-swapped unit by unit when
//   the byte is not 0, and the field shows the message text as well-formed
//   UTF-8 (exactly its UTF-8 when it is well-formed UTF-16).
// - getState writes the single byte 0.
// - The message text always holds a zero unit within its 128 units.
// - getParamStringByValue and getParamValueByString answer kResultOk or
//   kResultFalse for any id, value and text; a string answered is
//   zero-terminated within its 128 units, and a value answered is finite and
//   in [0, 1].
// - getParameterInfo, getUnitInfo and getProgramListInfo answer kResultOk
//   for an existing index (parameters 0 and 1, unit 0) and kResultFalse for
//   every other.
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_values.h"
#include "tests/fuzz/text_check.h"

#include "source/controller/vell_controller.h"
#include "source/controller/vell_ui_message_controller.h"
#include "source/processor/parameter_ids.h"
#include "tools/hostkit/hostkit.h"
#include "vstlayer/vstgui/ctextedit.h"
#include "vstlayer/vstgui/uiattributes.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;
using MyCompanyName::VellController;

namespace {

using fuzzvalues::kInf;
using fuzzvalues::kNaN;

double anyDouble (FuzzedDataProvider& input)
{
	return fuzzvalues::anyDouble (input, {0., 0.25, 1. / 3., 0.5, 2. / 3., 0.75, 1., -0.5, 1.5, -0.0, 1e300,
	                                      kNaN, kInf, -kInf});
}

bool terminatedWithin (const TChar* text, int32 units)
{
	return std::find (text, text + units, 0) != text + units;
}

std::u16string textOf (const String128 text)
{
	return std::u16string (text, std::find (text, text + 128, 0));
}

/** An initialized controller with an editor's message field open. */
class ControllerRig
{
public:
	ControllerRig ()
	{
		controller->initialize (context);
		subController = controller->createSubController ("MessageController", nullptr, nullptr);
		field = new VSTGUI::CTextEdit (VSTGUI::CRect (0, 0, 200, 24));
		subController->verifyView (field, VSTGUI::UIAttributes (), nullptr);
	}
	~ControllerRig ()
	{
		field->forget ();
		delete subController;
		controller->terminate ();
	}

	Steinberg::IPtr<hostkit::HostContext> context = Steinberg::owned (new hostkit::HostContext);
	Steinberg::IPtr<VellController> controller = Steinberg::owned (static_cast<VellController*> (
	    static_cast<IEditController*> (VellController::createInstance (nullptr))));
	VSTGUI::IController* subController = nullptr;
	VSTGUI::CTextEdit* field = nullptr;
};

class Session
{
public:
	explicit Session (FuzzedDataProvider& input) : input (input) {}

	void run ()
	{
		for (int step = 0; step < 32 && input.remaining_bytes () > 0; ++step)
		{
			switch (input.ConsumeIntegralInRange (0, 8))
			{
				case 0: setComponentState (); break;
				case 1: setState (); break;
				case 2: getState (); break;
				case 3: storeMessageText (); break;
				case 4: typeIntoField (); break;
				case 5:
					rig.controller->setParamNormalized (input.ConsumeIntegralInRange<ParamID> (0, 2), anyDouble (input));
					break;
				case 6: queryString (); break;
				case 7: queryInfo (); break;
				default: queryValue (); break;
			}
			requireSoundParameters ();
			FUZZ_REQUIRE (terminatedWithin (rig.controller->messageText, 128));
		}
	}

private:
	void requireSoundParameters ()
	{
		for (ParamID id : {kBypassId, kCorrectionModeId})
		{
			const ParamValue value = rig.controller->getParamNormalized (id);
			FUZZ_REQUIRE (std::isfinite (value) && value >= 0. && value <= 1.);
			String128 text;
			FUZZ_REQUIRE (rig.controller->getParamStringByValue (id, value, text) == kResultOk);
			FUZZ_REQUIRE (terminatedWithin (text, 128));
		}
	}

	void setComponentState ()
	{
		const hostkit::Bytes bytes = input.ConsumeBytes<uint8_t> (input.ConsumeIntegralInRange (0, 12));
		const ParamValue bypassBefore = rig.controller->getParamNormalized (kBypassId);
		const ParamValue modeBefore = rig.controller->getParamNormalized (kCorrectionModeId);
		auto stream = hostkit::streamOf (bytes);
		const tresult result = rig.controller->setComponentState (stream);
		if (bytes.size () < 8)
		{
			FUZZ_REQUIRE (result == kResultFalse);
			FUZZ_REQUIRE (rig.controller->getParamNormalized (kBypassId) == bypassBefore);
			FUZZ_REQUIRE (rig.controller->getParamNormalized (kCorrectionModeId) == modeBefore);
			return;
		}
		FUZZ_REQUIRE (result == kResultOk);
		FUZZ_REQUIRE (hostkit::positionOf (*stream) == 8);
		int32 flag;
		float mode;
		std::memcpy (&flag, &bytes[0], 4);
		std::memcpy (&mode, &bytes[4], 4);
		FUZZ_REQUIRE (rig.controller->getParamNormalized (kBypassId) == (flag != 0 ? 1. : 0.));
		if (std::isfinite (mode))
			FUZZ_REQUIRE (rig.controller->getParamNormalized (kCorrectionModeId) ==
			              std::clamp (static_cast<double> (mode), 0., 1.));
	}

	void setState ()
	{
		const hostkit::Bytes bytes = input.ConsumeBytes<uint8_t> (input.ConsumeIntegralInRange (0, 3));
		std::u16string expected = textOf (rig.controller->messageText);
		String128 before;
		std::memcpy (before, rig.controller->messageText, sizeof (String128));
		auto stream = hostkit::streamOf (bytes);
		const tresult result = rig.controller->setState (stream);
		if (bytes.empty ())
		{
			FUZZ_REQUIRE (result == kResultFalse);
			FUZZ_REQUIRE (std::memcmp (before, rig.controller->messageText, sizeof (String128)) == 0);
			return;
		}
		FUZZ_REQUIRE (result == kResultOk);
		FUZZ_REQUIRE (hostkit::positionOf (*stream) == 1);
		if (bytes[0] != 0)
			for (char16_t& unit : expected)
				unit = static_cast<char16_t> ((unit >> 8) | (unit << 8));
		FUZZ_REQUIRE (textOf (rig.controller->messageText) == expected);

		const std::string shown = rig.field->getText ().getString ();
		FUZZ_REQUIRE (isWellFormedUtf8 (shown));
		if (isWellFormedUtf16 (expected))
			FUZZ_REQUIRE (shown == utf8Of (expected));
	}

	void getState ()
	{
		auto stream = hostkit::emptyStream ();
		FUZZ_REQUIRE (rig.controller->getState (stream) == kResultOk);
		FUZZ_REQUIRE (hostkit::bytesOf (*stream) == hostkit::Bytes {0});
	}

	/** Any 127 units or fewer, as a text the field or an earlier swap left. */
	void storeMessageText ()
	{
		String128& text = rig.controller->messageText;
		const int32 length = input.ConsumeIntegralInRange (0, 127);
		for (int32 i = 0; i < length; ++i)
			text[i] = static_cast<TChar> (input.ConsumeIntegral<uint16_t> ());
		text[length] = 0;
	}

	/** Any bytes in the field, which then loses the focus. */
	void typeIntoField ()
	{
		rig.field->setText (VSTGUI::UTF8String (input.ConsumeRandomLengthString (600)));
		static_cast<MyCompanyName::VellController::UIMessageController*> (rig.subController)->viewLostFocus (rig.field);
	}

	void queryString ()
	{
		String128 text;
		std::fill (std::begin (text), std::end (text), u'#');
		const tresult result = rig.controller->getParamStringByValue (input.ConsumeIntegralInRange<ParamID> (0, 2),
		                                                              anyDouble (input), text);
		FUZZ_REQUIRE (result == kResultOk || result == kResultFalse);
		if (result == kResultOk)
			FUZZ_REQUIRE (terminatedWithin (text, 128));
	}

	void queryValue ()
	{
		const ParamID id = input.ConsumeIntegralInRange<ParamID> (0, 2);
		std::u16string text;
		for (size_t length = input.ConsumeIntegralInRange (0, 40); length > 0; --length)
			text += input.ConsumeBool () ? static_cast<char16_t> (input.ConsumeIntegralInRange<char> (' ', '~'))
			                             : input.ConsumeIntegral<char16_t> ();
		ParamValue value = 0.25;
		const tresult result = rig.controller->getParamValueByString (id, text.data (), value);
		FUZZ_REQUIRE (result == kResultOk || result == kResultFalse);
		if (result == kResultOk)
			FUZZ_REQUIRE (std::isfinite (value) && value >= 0. && value <= 1.);
	}

	/** Parameter, unit and program list information at any index: only the
	 * two parameters and the one unit exist. */
	void queryInfo ()
	{
		const int32 index = input.ConsumeBool () ? input.ConsumeIntegralInRange (-1, 2) : input.ConsumeIntegral<int32> ();
		ParameterInfo parameter {};
		FUZZ_REQUIRE (rig.controller->getParameterInfo (index, parameter) ==
		              (index == 0 || index == 1 ? kResultOk : kResultFalse));
		UnitInfo unit {};
		FUZZ_REQUIRE (rig.controller->getUnitInfo (index, unit) == (index == 0 ? kResultOk : kResultFalse));
		ProgramListInfo list {};
		FUZZ_REQUIRE (rig.controller->getProgramListInfo (index, list) == kResultFalse);
	}

	FuzzedDataProvider& input;
	ControllerRig rig;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	FuzzedDataProvider input (data, size);
	Session (input).run ();
	return 0;
}
