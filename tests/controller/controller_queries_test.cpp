// Whatever a host asks or restores, the controller answers with a result code
// and keeps every parameter at a finite value in [0, 1].
#include "controller_fixture.h"

#include "source/processor/parameter_defaults.h"
#include "tools/hostkit/state_stream.h"

#include "pluginterfaces/vst/ivstcomponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;
using MyCompanyName::VellController;
using testing_controller::InitializedController;

namespace {

// Inputs used across the rows: NaN and the infinities probe value paths, the int32 ends probe
// index arguments, and unknownId is an ID the rows expect every call to refuse.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN ();
constexpr double infinity = std::numeric_limits<double>::infinity ();
constexpr int32 int32Max = std::numeric_limits<int32>::max ();
constexpr int32 int32Min = std::numeric_limits<int32>::min ();
constexpr ParamID unknownId = 0xFFFFFFFF;

/** What a query gave: its result code, and a text or a number where it gives one. */
struct Answer
{
	// The defaults let a row give only a result code; the text and value then must be empty and 0
	// for a match.
	Answer (tresult result = kResultOk, std::u16string text = {}, double value = 0.)
	: result (result), text (std::move (text)), value (value)
	{
	}

	tresult result;
	std::u16string text;
	double value;

	// Values compare with ==, so expected numbers must be exact; 0.30000001192092896 in the 0.3
	// row is the float 0.3 read back as a double.
	bool operator== (const Answer& other) const
	{
		return result == other.result && text == other.text && value == other.value;
	}
};

// Printed by gtest when a row fails; the text is narrowed unit by unit, which is enough for the
// ASCII texts used here.
std::ostream& operator<< (std::ostream& out, const Answer& answer)
{
	return out << "{result " << answer.result << ", text \""
	           << std::string (answer.text.begin (), answer.text.end ()) << "\", value " << answer.value << "}";
}

using Query = std::function<Answer (VellController&)>;

std::u16string textOf (const TChar* units)
{
	// TChar is a 16-bit unit, so the buffer reads as char16_t up to its zero terminator; buffers
	// start zeroed, so one left untouched gives an empty text.
	return reinterpret_cast<const char16_t*> (units);
}

// A refused call leaves the buffer empty, so a refusal row expects {kResultFalse} with no text.
Query valueText (ParamID id, ParamValue value)
{
	return [=] (VellController& controller) {
		String128 text {};
		const tresult result = controller.getParamStringByValue (id, value, text);
		return Answer {result, textOf (text)};
	};
}

Query textValue (ParamID id, std::u16string text)
{
	return [=] (VellController& controller) {
		std::u16string buffer = text; // the host's text, zero-terminated, writable
		// -7 lies outside [0, 1], so a row expecting -7 shows that the call left value untouched
		// when it refused.
		ParamValue value = -7.;
		const tresult result =
		    controller.getParamValueByString (id, reinterpret_cast<TChar*> (buffer.data ()), value);
		return Answer {result, {}, value};
	};
}

Query plainOf (ParamID id, ParamValue normalized)
{
	// These conversions return only a number, so the result is always kResultOk and the rows check
	// the number alone.
	return [=] (VellController& controller) { return Answer {kResultOk, {}, controller.normalizedParamToPlain (id, normalized)}; };
}

Query normalizedOf (ParamID id, ParamValue plain)
{
	return [=] (VellController& controller) { return Answer {kResultOk, {}, controller.plainParamToNormalized (id, plain)}; };
}

/** Sets the value, then reads what the parameter holds. */
Query valueAfterSetting (ParamID id, ParamValue value)
{
	// Reading back shows what the parameter kept: a refused NaN leaves the previous value, 1 for
	// the mode (set before each row) and 0 for bypass; an unknown ID reads as 0.
	return [=] (VellController& controller) {
		const tresult result = controller.setParamNormalized (id, value);
		return Answer {result, {}, controller.getParamNormalized (id)};
	};
}

/** Restores a processor state, then reads the mode's value and text. */
Query modeAfterRestoring (hostkit::Bytes bytes)
{
	// The stream holds raw bytes in the processor's state layout, and the mode is read back as the
	// controller's normalized value and its text, so a row checks both what was kept and how it is
	// shown.
	return [=] (VellController& controller) {
		const tresult result = controller.setComponentState (hostkit::streamOf (bytes));
		// ID 1 is kCorrectionModeId.
		const ParamValue mode = controller.getParamNormalized (1);
		return Answer {result, valueText (1, mode) (controller).text, mode};
	};
}

Query parameterInfo (int32 index)
{
	return [=] (VellController& controller) {
		ParameterInfo info {};
		const tresult result = controller.getParameterInfo (index, info);
		// The ID travels in value as a double, so an info row checks result, title and ID
		// together.
		return Answer {result, textOf (info.title), static_cast<double> (info.id)};
	};
}

Query unitInfo (int32 index)
{
	return [=] (VellController& controller) {
		UnitInfo info {};
		const tresult result = controller.getUnitInfo (index, info);
		return Answer {result, textOf (info.name), static_cast<double> (info.id)};
	};
}

Query programListInfo (int32 index)
{
	return [=] (VellController& controller) {
		ProgramListInfo info {};
		// Only the result is checked; the rows expect every index refused, 0 included.
		return Answer {controller.getProgramListInfo (index, info)};
	};
}

Query midiAssignment (int32 bus, int16 channel, CtrlNumber number)
{
	return [=] (VellController& controller) {
		// 1234 is a sentinel: a refused assignment must leave id as it was, as the MIDI extremes
		// row expects.
		ParamID id = 1234;
		const tresult result = controller.getMidiControllerAssignment (bus, channel, number, id);
		return Answer {result, {}, static_cast<double> (id)};
	};
}

Query result (std::function<tresult (VellController&)> call)
{
	// Wraps calls that return only a result code, for the program and unit queries.
	return [=] (VellController& controller) { return Answer {call (controller)}; };
}

// One table row: a label for the trace, the query to run, and the whole answer expected.
struct Row
{
	const char* what;
	Query query;
	Answer expected;
};

// Each row runs on its own freshly initialized controller with the mode set to 1 by the test
// below, so rows do not depend on one another or on their order.
const Row rows[] = {
    // Texts for values, every parameter; the mode starts at "fast" (see below).
    {"bypass text below 0", valueText (0, -0.5), {kResultOk, u"Off"}},
    {"bypass text above 1", valueText (0, 1.5), {kResultOk, u"On"}},
    {"bypass text +inf", valueText (0, infinity), {kResultOk, u"On"}},
    {"bypass text -inf", valueText (0, -infinity), {kResultOk, u"Off"}},
    {"bypass text NaN", valueText (0, notANumber), {kResultFalse}},
    {"mode text below 0", valueText (1, -0.5), {kResultOk, u"bass"}},
    {"mode text above 1", valueText (1, 1.4), {kResultOk, u"fast"}},
    {"mode text +inf", valueText (1, infinity), {kResultOk, u"fast"}},
    {"mode text -inf", valueText (1, -infinity), {kResultOk, u"bass"}},
    {"mode text NaN", valueText (1, notANumber), {kResultFalse}},
    {"mode text -1e300", valueText (1, -1e300), {kResultOk, u"bass"}},
    {"text of an unknown ID", valueText (unknownId, 0.5), {kResultFalse}},
    {"text into no buffer", [] (VellController& c) { return Answer {c.getParamStringByValue (1, 0.5, nullptr)}; }, {kResultFalse}},

    // Values for texts.
    {"bypass number", textValue (0, u"0.75"), {kResultOk, {}, 0.75}},
    {"bypass number with blanks and a tail", textValue (0, u"  0.25 dB"), {kResultOk, {}, 0.25}},
    {"bypass number above 1", textValue (0, u"2"), {kResultOk, {}, 1.0}},
    {"bypass number below 0", textValue (0, u"-3"), {kResultOk, {}, 0.0}},
    {"bypass huge number", textValue (0, u"1e999"), {kResultOk, {}, 1.0}},
    {"bypass huge negative number", textValue (0, u"-1e999"), {kResultOk, {}, 0.0}},
    {"bypass number of 400 digits", textValue (0, std::u16string (400, u'9')), {kResultOk, {}, 1.0}},
    {"bypass inf", textValue (0, u"inf"), {kResultOk, {}, 1.0}},
    {"bypass nan", textValue (0, u"nan"), {kResultFalse, {}, -7.}},
    {"bypass empty", textValue (0, u""), {kResultFalse, {}, -7.}},
    {"bypass word", textValue (0, u"On"), {kResultFalse, {}, -7.}},
    {"bypass lone high surrogate", textValue (0, u"\xD800"), {kResultFalse, {}, -7.}},
    {"bypass number then lone surrogate", textValue (0, u"0.5\xDC00x"), {kResultOk, {}, 0.5}},
    {"mode entry", textValue (1, u"medium"), {kResultOk, {}, 0.5}},
    {"mode entry in other case", textValue (1, u"Medium"), {kResultFalse, {}, -7.}},
    {"mode number", textValue (1, u"1"), {kResultFalse, {}, -7.}},
    {"mode empty", textValue (1, u""), {kResultFalse, {}, -7.}},
    {"mode lone low surrogate", textValue (1, u"fast\xDC00"), {kResultFalse, {}, -7.}},
    {"unknown ID", textValue (unknownId, u"0.5"), {kResultFalse, {}, -7.}},
    {"no text", [] (VellController& c) {
	     // -7 again marks a value left untouched when the text pointer is null.
	     ParamValue value = -7.;
	     return Answer {c.getParamValueByString (0, nullptr, value), {}, value};
     }, {kResultFalse, {}, -7.}},

    // Plain and normalized conversions.
    {"bypass plain of NaN", plainOf (0, notANumber), {kResultOk, {}, 0.}},
    {"bypass plain of 2", plainOf (0, 2.), {kResultOk, {}, 1.}},
    {"mode plain of NaN", plainOf (1, notANumber), {kResultOk, {}, 0.}},
    {"mode plain of +inf", plainOf (1, infinity), {kResultOk, {}, 2.}},
    {"mode plain of -inf", plainOf (1, -infinity), {kResultOk, {}, 0.}},
    {"mode plain of unknown ID", plainOf (unknownId, notANumber), {kResultOk, {}, 0.}},
    {"bypass normalized of +inf", normalizedOf (0, infinity), {kResultOk, {}, 1.}},
    {"mode normalized of NaN", normalizedOf (1, notANumber), {kResultOk, {}, 0.}},
    {"mode normalized of 1e308", normalizedOf (1, 1e308), {kResultOk, {}, 1.}},
    {"mode normalized of -3", normalizedOf (1, -3.), {kResultOk, {}, 0.}},

    // Setting values: not a number is refused, the rest is limited to [0, 1].
    {"set mode NaN", valueAfterSetting (1, notANumber), {kResultFalse, {}, 1.}},
    {"set mode +inf", valueAfterSetting (1, infinity), {kResultOk, {}, 1.}},
    {"set mode -inf", valueAfterSetting (1, -infinity), {kResultOk, {}, 0.}},
    {"set mode 1.5", valueAfterSetting (1, 1.5), {kResultOk, {}, 1.}},
    {"set bypass NaN", valueAfterSetting (0, notANumber), {kResultFalse, {}, 0.}},
    {"set bypass -0.5", valueAfterSetting (0, -0.5), {kResultOk, {}, 0.}},
    {"set unknown ID", valueAfterSetting (unknownId, 0.5), {kResultFalse, {}, 0.}},
    {"set unknown ID NaN", valueAfterSetting (unknownId, notANumber), {kResultFalse, {}, 0.}},

    // Restored processor states: a mode that is not finite becomes the default "bass".
    {"state mode quiet NaN", modeAfterRestoring ({0, 0, 0, 0, 0, 0, 0xC0, 0x7F}), {kResultOk, u"bass", 0.}},
    {"state mode signalling NaN", modeAfterRestoring ({0, 0, 0, 0, 1, 0, 0x80, 0x7F}), {kResultOk, u"bass", 0.}},
    {"state mode negative NaN", modeAfterRestoring ({0, 0, 0, 0, 0, 0, 0xC0, 0xFF}), {kResultOk, u"bass", 0.}},
    {"state mode +inf", modeAfterRestoring ({0, 0, 0, 0, 0, 0, 0x80, 0x7F}), {kResultOk, u"bass", 0.}},
    {"state mode -inf", modeAfterRestoring ({0, 0, 0, 0, 0, 0, 0x80, 0xFF}), {kResultOk, u"bass", 0.}},
    {"state mode 2.0", modeAfterRestoring ({0, 0, 0, 0, 0, 0, 0x00, 0x40}), {kResultOk, u"fast", 1.}},
    {"state mode -0.5", modeAfterRestoring ({0, 0, 0, 0, 0, 0, 0x00, 0xBF}), {kResultOk, u"bass", 0.}},
    {"state mode 0.3", modeAfterRestoring ({0, 0, 0, 0, 0x9A, 0x99, 0x99, 0x3E}), {kResultOk, u"medium", 0.30000001192092896}},
    {"state short with NaN", modeAfterRestoring ({0, 0, 0, 0, 0, 0, 0xC0}), {kResultFalse, u"fast", 1.}},

    // Indexes and IDs of any size.
    {"parameter info -1", parameterInfo (-1), {kResultFalse}},
    {"parameter info 2", parameterInfo (2), {kResultFalse}},
    {"parameter info int32 max", parameterInfo (int32Max), {kResultFalse}},
    {"parameter info int32 min", parameterInfo (int32Min), {kResultFalse}},
    {"parameter info 1", parameterInfo (1), {kResultOk, u"Correction Mode", 1.}},
    {"unit info -1", unitInfo (-1), {kResultFalse}},
    {"unit info 1", unitInfo (1), {kResultFalse}},
    {"unit info int32 min", unitInfo (int32Min), {kResultFalse}},
    {"unit info 0", unitInfo (0), {kResultTrue, u"Unit1", 1.}},
    {"program list info -1", programListInfo (-1), {kResultFalse}},
    {"program list info 0", programListInfo (0), {kResultFalse}},
    {"program list info int32 max", programListInfo (int32Max), {kResultFalse}},
    {"program name", result ([] (VellController& c) { String128 s {}; return c.getProgramName (int32Min, -1, s); }), {kResultFalse}},
    {"program info", result ([] (VellController& c) { String128 s {}; return c.getProgramInfo (-1, int32Max, nullptr, s); }), {kResultFalse}},
    {"program pitch names", result ([] (VellController& c) { return c.hasProgramPitchNames (kNoProgramListId, -1); }), {kResultFalse}},
    {"program pitch name", result ([] (VellController& c) { String128 s {}; return c.getProgramPitchName (0, 0, -1, s); }), {kResultFalse}},
    {"unit by bus", result ([] (VellController& c) { UnitID unit = 0; return c.getUnitByBus (kAudio, kInput, -1, int32Max, unit); }), {kResultFalse}},
    {"unit program data", result ([] (VellController& c) { return c.setUnitProgramData (int32Min, -1, nullptr); }), {kResultFalse}},
    {"MIDI extremes", midiAssignment (int32Min, std::numeric_limits<int16>::min (), -1), {kResultFalse, {}, 1234.}},
    {"MIDI top channel", midiAssignment (0, std::numeric_limits<int16>::max (), 71), {kResultTrue, {}, 1.}},
    {"normalized of unknown ID", [] (VellController& c) { return Answer {kResultOk, {}, c.getParamNormalized (unknownId)}; }, {kResultOk, {}, 0.}},
};

} // namespace

// After each query both parameters must still hold a value in [0, 1], whatever the row fed in; a
// held NaN fails the check because every comparison with NaN is false.
TEST (VellControllerQueries, AnswerWithResultCodesAndKeepFiniteValues)
{
	for (const Row& row : rows)
	{
		SCOPED_TRACE (row.what);
		// A fresh fixture per row, so one row's setting or restore cannot carry into the next.
		InitializedController fixture;
		VellController& controller = *fixture.controller;
		controller.setParamNormalized (1, 1.0); // "fast", so that a fall back to the default shows
		Answer answer;
		// A throw from the query fails this row instead of ending the test.
		EXPECT_NO_THROW (answer = row.query (controller));
		EXPECT_EQ (answer, row.expected);
		for (ParamID id : {0u, 1u})
		{
			const ParamValue value = controller.getParamNormalized (id);
			EXPECT_TRUE (value >= 0. && value <= 1.) << "parameter " << id << " holds " << value;
		}
	}
}

// After terminate, as before initialize, there is no parameter and no unit to answer for.
TEST (VellControllerQueries, ATerminatedControllerAnswersFalse)
{
	// The same helpers after terminate: texts, entries, settings and infos are refused, the plain
	// and normalized conversions still return a number, and a restore still answers kResultOk with
	// the mode read as 0 and no text.
	const Row rowsWithoutParameters[] = {
	    {"bypass text", valueText (0, 0.5), {kResultFalse}},
	    {"mode text", valueText (1, 0.5), {kResultFalse}},
	    {"bypass number", textValue (0, u"0.5"), {kResultFalse, {}, -7.}},
	    {"mode entry", textValue (1, u"fast"), {kResultFalse, {}, -7.}},
	    {"mode plain of NaN", plainOf (1, notANumber), {kResultOk, {}, 0.}},
	    {"mode normalized of +inf", normalizedOf (1, infinity), {kResultOk, {}, 1.}},
	    {"set mode", valueAfterSetting (1, 0.5), {kResultFalse, {}, 0.}},
	    {"state mode NaN", modeAfterRestoring ({0, 0, 0, 0, 0, 0, 0xC0, 0x7F}), {kResultOk, {}, 0.}},
	    {"parameter info 0", parameterInfo (0), {kResultFalse}},
	    {"unit info 0", unitInfo (0), {kResultFalse}},
	};
	for (const Row& row : rowsWithoutParameters)
	{
		SCOPED_TRACE (row.what);
		InitializedController fixture;
		fixture.controller->terminate ();
		Answer answer;
		// The query runs on the terminated controller; its fixture's destructor terminates it
		// again at the end of the pass.
		EXPECT_NO_THROW (answer = row.query (*fixture.controller));
		EXPECT_EQ (answer, row.expected);
	}
}

// The host shows the mode that the processor runs: the processor's single-
// precision rounding, not the list's thirds.
TEST (VellControllerQueries, CorrectionModeTextAndPlainValueFollowTheProcessor)
{
	// value is the normalized input, text the name shown for it, and plain the index that
	// normalizedParamToPlain reports.
	struct Case
	{
		double value;
		const char16_t* text;
		double plain;
	};
	// Values sit next to the float steps at 0.25 and 0.75 because the mode follows the float, not
	// the double: 0.2499999702 becomes the float 0.25 - 2^-25, and (0.25 - 2^-25) * 2 + 0.5 = 1 -
	// 2^-24, itself a float, which truncates to 0, "bass".
	const Case cases[] = {
	    {0.0, u"bass", 0},
	    {0.2499, u"bass", 0},
	    {0.2499999702, u"bass", 0},    // rounds to the float 0.25 - 2^-25
	    {0.2499999851, u"medium", 1},  // the float 0.25 - 2^-26: its sum rounds up to 1.0
	    {0.25, u"medium", 1},
	    {0.3, u"medium", 1},           // the list's thirds named "bass"
	    {0.5, u"medium", 1},
	    {0.6, u"medium", 1},
	    {0.7, u"medium", 1},           // the list's thirds named "fast"
	    {0.7499, u"medium", 1},
	    {0.7499999404, u"medium", 1},  // the largest float below 0.75
	    {0.75, u"fast", 2},
	    {1.0, u"fast", 2},
	    {1.4, u"fast", 2},             // out of range: the nearer end
	    {-0.2, u"bass", 0},
	};
	// One fixture serves all cases, since these queries change no parameter.
	InitializedController fixture;
	VellController& controller = *fixture.controller;
	// The processor's own ParameterDefaults, so the expected index is checked against the mode the
	// processor runs, not only against the controller.
	const ParameterDefaults processorRule;
	for (const Case& c : cases)
	{
		SCOPED_TRACE (testing::Message () << "value " << c.value);
		String128 text {};
		EXPECT_EQ (controller.getParamStringByValue (1, c.value, text), kResultOk);
		EXPECT_EQ (textOf (text), c.text);
		EXPECT_EQ (controller.normalizedParamToPlain (1, c.value), c.plain);
		// toPlain is checked only for values in [0, 1]; for 1.4 it gives 1.4 * 2 + 0.5 = 3.3,
		// truncated to 3, while the controller reports 2.
		if (c.value >= 0. && c.value <= 1.)
		{
			EXPECT_EQ (processorRule.toPlain (static_cast<float> (c.value)), c.plain) << "the mode that runs";
		}
	}
}

// A round trip for each list entry: entry to normalized, plain index to normalized and back, and
// normalized to the same entry text.
TEST (VellControllerQueries, CorrectionModeEntriesAndPlainValuesGiveTheThreeListValues)
{
	InitializedController fixture;
	VellController& controller = *fixture.controller;
	const std::u16string entries[] = {u"bass", u"medium", u"fast"};
	for (int index = 0; index < 3; ++index)
	{
		SCOPED_TRACE (index);
		// index / 2. gives 0, 0.5 and 1 exactly, so the equality checks on doubles are exact.
		const double normalized = index / 2.;
		std::u16string entry = entries[index];
		ParamValue value = -1.;
		// The entry is copied into a writable buffer because the call takes a non-const TChar
		// pointer.
		EXPECT_EQ (controller.getParamValueByString (1, reinterpret_cast<TChar*> (entry.data ()), value), kResultOk);
		EXPECT_EQ (value, normalized);
		EXPECT_EQ (controller.plainParamToNormalized (1, index), normalized);
		EXPECT_EQ (controller.normalizedParamToPlain (1, normalized), index);
		String128 text {};
		controller.getParamStringByValue (1, normalized, text);
		EXPECT_EQ (textOf (text), entry);
	}
	// Ardour's 0..2 slider at 1.4 runs "medium", and says so.
	String128 text {};
	// The plain value 1.4 goes through normalization and back into text; a position between list
	// entries must name the entry the processor runs.
	controller.getParamStringByValue (1, controller.plainParamToNormalized (1, 1.4), text);
	EXPECT_EQ (textOf (text), u"medium");
}
