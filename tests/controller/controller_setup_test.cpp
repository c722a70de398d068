/*
 * Tests the controller's setup surface. After initialize it declares two parameters in the root
 * unit and one unit without program lists. It converts values to text and back, maps MIDI
 * controllers only on bus zero, and answers queryInterface for all its interfaces with one shared
 * reference count. The InitializedController fixture supplies an initialized controller, and the
 * helpers in the anonymous namespace check the ParameterInfo fields and the unit info in one
 * place. The interface tests create the controller on the heap as a CountedController, so they can
 * see when the last release destroys it.
 */
#include "controller_fixture.h"

#include "pluginterfaces/base/ustring.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using MyCompanyName::VellController;
using testing_controller::InitializedController;

namespace {

// Reinterprets the SDK's TChar buffer as char16_t so gtest can compare it with u"" literals; it
// reads up to the first zero unit, so the buffer must be terminated.
std::u16string text (const TChar* units)
{
	return std::u16string (reinterpret_cast<const char16_t*> (units));
}

// One expected result of getParameterInfo, listed in the order the controller reports parameters
// by index.
struct ParameterRow
{
	ParamID id;
	std::u16string title;
	int32 stepCount;
	ParamValue defaultValue;
	int32 flags;
};

// The count is asserted first so the loop never asks for an index the controller lacks; each row
// also checks that the current normalized value equals the declared default, so this helper only
// holds before any parameter is changed.
void expectParameterRows (VellController& controller, const std::vector<ParameterRow>& rows)
{
	ASSERT_EQ (controller.getParameterCount (), static_cast<int32> (rows.size ()));
	for (int32 index = 0; index < static_cast<int32> (rows.size ()); ++index)
	{
		SCOPED_TRACE (index);
		const auto& row = rows[static_cast<size_t> (index)];
		ParameterInfo info {};
		ASSERT_EQ (controller.getParameterInfo (index, info), kResultOk);
		EXPECT_EQ (info.id, row.id);
		EXPECT_EQ (text (info.title), row.title);
		EXPECT_EQ (text (info.shortTitle), u"");
		EXPECT_EQ (text (info.units), u"");
		EXPECT_EQ (info.stepCount, row.stepCount);
		EXPECT_EQ (info.defaultNormalizedValue, row.defaultValue);
		EXPECT_EQ (info.unitId, kRootUnitId);
		EXPECT_EQ (info.flags, row.flags);
		EXPECT_EQ (controller.getParamNormalized (row.id), row.defaultValue);
	}
}

// Rows expected after a plain initialize; the Bypass default is 0.0 here because the module's
// bypassDefault is false unless a test sets it.
const std::vector<ParameterRow> defaultRows {
    {0, u"Bypass", 1, 0.0, 0x10001},
    {1, u"Correction Mode", 2, 0.0, 1},
};

// Expects a single unit with id 1 under parent 0, named "Unit1", with programListId -1 and no
// program lists.
void expectOneUnit (VellController& controller)
{
	ASSERT_EQ (controller.getUnitCount (), 1);
	UnitInfo unit {};
	ASSERT_EQ (controller.getUnitInfo (0, unit), kResultTrue);
	EXPECT_EQ (unit.id, 1);
	EXPECT_EQ (unit.parentUnitId, 0);
	EXPECT_EQ (text (unit.name), u"Unit1");
	EXPECT_EQ (unit.programListId, -1);
	EXPECT_EQ (controller.getProgramListCount (), 0);
}

// A non-OK result is recorded as a failure, but the buffer's text is still returned, which is
// empty if the call left it untouched.
std::u16string valueText (VellController& controller, ParamID id, ParamValue value)
{
	String128 string {};
	EXPECT_EQ (controller.getParamStringByValue (id, value, string), kResultOk);
	return text (string);
}

} // namespace

TEST (VellController, InitializeDeclaresOneUnitAndTwoParameters)
{
	InitializedController fixture;
	expectParameterRows (*fixture.controller, defaultRows);
	expectOneUnit (*fixture.controller);

	// Bypass shows "Off" at exactly 0.5 and "On" at 0.51, so the switch point lies above 0.5;
	// Correction Mode with stepCount 2 has three values, 0.0, 0.5 and 1.0, shown as "bass",
	// "medium" and "fast".
	EXPECT_EQ (valueText (*fixture.controller, 0, 0.5), u"Off");
	EXPECT_EQ (valueText (*fixture.controller, 0, 0.51), u"On");
	EXPECT_EQ (valueText (*fixture.controller, 1, 0.0), u"bass");
	EXPECT_EQ (valueText (*fixture.controller, 1, 0.5), u"medium");
	EXPECT_EQ (valueText (*fixture.controller, 1, 1.0), u"fast");
	// The value starts at -1 so that an output left untouched by the parse would fail the check
	// against 1.0.
	ParamValue value = -1;
	TChar fast[] = u"fast";
	EXPECT_EQ (fixture.controller->getParamValueByString (1, fast, value), kResultOk);
	EXPECT_EQ (value, 1.0);
	// Id 7 is not a declared parameter, so setting it is refused.
	EXPECT_EQ (fixture.controller->setParamNormalized (7, 0.5), kResultFalse);
}

TEST (VellController, BypassDefaultComesFromTheModuleDefaults)
{
	// The module defaults are read during initialize, so the flag is set before the fixture is
	// built and reset right after, so that later tests see false again.
	MyCompanyName::parameterDefaults.bypassDefault = true;
	InitializedController fixture;
	MyCompanyName::parameterDefaults.bypassDefault = false;
	expectParameterRows (*fixture.controller, {{0, u"Bypass", 1, 1.0, 0x10001}, defaultRows[1]});
}

TEST (VellController, SecondInitializeIsRefusedAndTerminateAllowsAFreshOne)
{
	InitializedController fixture;
	auto& controller = *fixture.controller;
	// A second initialize on a live controller is refused and leaves the parameters and the unit
	// as they were.
	EXPECT_EQ (controller.initialize (&fixture.context), kResultFalse);
	expectParameterRows (controller, defaultRows);
	expectOneUnit (controller);

	// Both parameters are moved off their defaults before terminate, so the check after the fresh
	// initialize shows that they are rebuilt at their defaults rather than kept.
	controller.setParamNormalized (0, 1.0);
	controller.setParamNormalized (1, 1.0);
	controller.messageText[0] = u'A';
	EXPECT_EQ (controller.terminate (), kResultOk);
	EXPECT_EQ (controller.getParameterCount (), 0);
	EXPECT_EQ (controller.getUnitCount (), 0);
	EXPECT_EQ (controller.messageText[0], u'A') << "terminate keeps the message text";

	EXPECT_EQ (controller.initialize (&fixture.context), kResultOk);
	expectParameterRows (controller, defaultRows);
	expectOneUnit (controller);
}

TEST (VellController, MidiControllersMapOnBusZeroOnAnyChannel)
{
	struct Case
	{
		int32 bus;
		int16 channel;
		CtrlNumber controllerNumber;
		tresult result;
		ParamID id;
	};
	// Controller 67 maps to Bypass (id 0) and 71 maps to Correction Mode (id 1) on bus 0, whatever
	// the channel, even 9999 or -1; bus 1 or -1, and controllers 7 or 68, are refused. The id
	// starts at 1234, so refused cases prove the output is left untouched.
	const Case cases[] = {
	    {0, 0, 67, kResultTrue, 0},   {0, 15, 67, kResultTrue, 0},    {0, 9999, 67, kResultTrue, 0},
	    {0, 0, 71, kResultTrue, 1},   {0, -1, 71, kResultTrue, 1},    {1, 0, 67, kResultFalse, 1234},
	    {-1, 0, 71, kResultFalse, 1234}, {0, 0, 7, kResultFalse, 1234}, {0, 0, 68, kResultFalse, 1234},
	};
	InitializedController fixture;
	for (const auto& c : cases)
	{
		SCOPED_TRACE (testing::Message () << "bus " << c.bus << " channel " << c.channel << " cc " << c.controllerNumber);
		ParamID id = 1234;
		EXPECT_EQ (fixture.controller->getMidiControllerAssignment (c.bus, c.channel, c.controllerNumber, id), c.result);
		EXPECT_EQ (id, c.id);
	}
}

namespace {

// Counts CountedController destructions; each test that uses it resets it first.
int destroyedControllers = 0;

struct CountedController : VellController
{
	~CountedController () override { ++destroyedControllers; }
};

// Reads the current reference count by adding one and taking release's return value, which leaves
// the count as it was.
uint32 refCountOf (FUnknown* unknown)
{
	unknown->addRef ();
	return unknown->release ();
}

} // namespace

TEST (VellController, InterfacesShareOneCountAndOneLookup)
{
	destroyedControllers = 0;
	auto* controller = new CountedController;
	FUnknown* parts[] = {
	    static_cast<IEditController*> (controller), static_cast<IEditController2*> (controller),
	    static_cast<IUnitInfo*> (controller),       static_cast<IConnectionPoint*> (controller),
	    static_cast<IMidiMapping*> (controller),    static_cast<IDependent*> (controller),
	};
	// Through each interface pointer, asking for IMidiMapping returns the same address and raises
	// the count from 1 to 2; the reference is released right away so the next part starts at 1
	// again.
	for (auto* part : parts)
	{
		void* obj = nullptr;
		ASSERT_EQ (part->queryInterface (IMidiMapping::iid, &obj), kResultOk);
		EXPECT_EQ (obj, static_cast<IMidiMapping*> (controller));
		EXPECT_EQ (refCountOf (part), 2u);
		static_cast<IMidiMapping*> (obj)->release ();

		// The out pointer is preset to non-null to show that an unknown iid clears it and adds no
		// reference.
		obj = reinterpret_cast<void*> (1);
		EXPECT_EQ (part->queryInterface (IPluginFactory::iid, &obj), kNoInterface);
		EXPECT_EQ (obj, nullptr);
		EXPECT_EQ (refCountOf (part), 1u);
	}

	struct Expected
	{
		const FUID& iid;
		void* part;
	};
	// IPluginBase is expected through ComponentBase and FUnknown through FObject, because these
	// are the bases the controller answers with for those iids.
	const Expected lookups[] = {
	    {IUnitInfo::iid, static_cast<IUnitInfo*> (controller)},
	    {IEditController::iid, static_cast<IEditController*> (controller)},
	    {IEditController2::iid, static_cast<IEditController2*> (controller)},
	    {IPluginBase::iid, static_cast<IPluginBase*> (static_cast<ComponentBase*> (controller))},
	    {IConnectionPoint::iid, static_cast<IConnectionPoint*> (controller)},
	    {FUnknown::iid, static_cast<FObject*> (controller)},
	};
	for (const auto& lookup : lookups)
	{
		void* obj = nullptr;
		ASSERT_EQ (controller->queryInterface (lookup.iid, &obj), kResultOk);
		EXPECT_EQ (obj, lookup.part);
		controller->release ();
	}

	// With the count at 2, a release through IUnitInfo returns 1 and destroys nothing, and a
	// release through IMidiMapping reaches 0 and runs the destructor once, showing that the
	// interfaces share one count.
	controller->addRef ();
	EXPECT_EQ (static_cast<IUnitInfo*> (controller)->release (), 1u);
	EXPECT_EQ (destroyedControllers, 0);
	EXPECT_EQ (static_cast<IMidiMapping*> (controller)->release (), 0u);
	EXPECT_EQ (destroyedControllers, 1);
}

TEST (VellController, EditorFindsTheDelegateByCastAndMayDeleteThroughIt)
{
	destroyedControllers = 0;
	auto* controller = new CountedController;
	// The editor reaches the delegate by dynamic_cast from EditController, not through
	// queryInterface; the FUnknown lookup below yields a different address.
	EditController* asEditController = controller;
	auto* delegate = dynamic_cast<VSTGUI::IVST3EditorDelegate*> (asEditController);
	ASSERT_NE (delegate, nullptr);
	void* obj = nullptr;
	EXPECT_EQ (controller->queryInterface (FUnknown::iid, &obj), kResultOk);
	EXPECT_NE (obj, static_cast<void*> (delegate)) << "queryInterface does not answer for the delegate";
	// Drops the reference that the lookup added, so the count is back at 1 before the delete.
	controller->release ();
	// The test expects deleting through the delegate pointer to run CountedController's destructor
	// exactly once.
	delete delegate;
	EXPECT_EQ (destroyedControllers, 1);
}
