/*
 * Builds the plug-in's parameter side. initialize registers one unit and the Bypass and Correction
 * Mode parameters, rolling back through the base's terminate when an allocation fails, and two
 * MIDI controllers map onto those parameters. The host-facing queries wrap the base class so that
 * bad indexes, null buffers, NaN values and bypass text the base could not convert come back as
 * result codes. The normalized conversions share boundedNormalized, which clamps to [0, 1] and
 * falls back to the parameter's default for NaN.
 */
#include "vell_controller.h"
#include "correction_mode_parameter.h"

#include "source/processor/class_ids.h"
#include "source/processor/parameter_ids.h"
#include "vstlayer/vst/string_convert.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace MyCompanyName {

// The one instance the header declares; registerUnitAndParameters reads its bypassDefault for the
// Bypass default.
ParameterDefaults parameterDefaults;

namespace {

constexpr UnitID kUnit1Id = 1;
constexpr CtrlNumber kBypassController = 67;
constexpr CtrlNumber kCorrectionModeController = 71;

/** The number at the start of a host's text, read as the SDK reads a number
 * (leading blanks, then a double as the process's locale, LC_NUMERIC, writes
 * it); false when none is there. Ill-formed UTF-16 cannot make it throw. */
bool scanNumber (const TChar* text, double& number)
{
	try
	{
		const std::string utf8 = StringConvert::convert (text);
		// sscanf returns 1 only when a double was read, so " 0.7x" gives 0.7 and "on" gives false.
		// The text "nan" does read as a number, and the caller refuses it.
		return std::sscanf (utf8.c_str (), "%lf", &number) == 1;
	}
	catch (const std::bad_alloc&)
	{
		return false;
	}
}

} // namespace

VellController::VellController () : messageText {} {}

// The sub-controllers in messageControllers belong to the editor; only the list goes.
VellController::~VellController () = default;

FUnknown* VellController::createInstance (void* /*context*/)
{
	try
	{
		// nothrow new answers null when memory runs out, and the catch covers a constructor that
		// throws, so the factory lets no exception out.
		auto* controller = new (std::nothrow) VellController;
		return controller ? static_cast<IEditController*> (controller) : nullptr;
	}
	catch (...)
	{
		return nullptr;
	}
}

tresult PLUGIN_API VellController::initialize (FUnknown* context)
{
	const tresult result = EditControllerEx1::initialize (context);
	if (result != kResultOk)
		return result;
	try
	{
		registerUnitAndParameters ();
	}
	catch (...)
	{
		// Only allocations throw here. Back to the state before initialize, so
		// that the host may try again.
		EditControllerEx1::terminate ();
		return kOutOfMemory;
	}
	return kResultOk;
}

void VellController::registerUnitAndParameters ()
{
	UnitInfo unitInfo {};
	unitInfo.id = kUnit1Id;
	unitInfo.parentUnitId = kRootUnitId;
	UString (unitInfo.name, str16BufferSize (String128)).assign (STR16 ("Unit1"));
	unitInfo.programListId = kNoProgramListId;
	addUnit (new Unit (unitInfo));

	// Step count 1 makes Bypass a two-state parameter, 0 or 1; its default comes from
	// parameterDefaults.
	parameters.addParameter (STR16 ("Bypass"), nullptr, 1, parameterDefaults.bypassDefault ? 1. : 0.,
	                         ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, kBypassId,
	                         kRootUnitId, nullptr);

	auto* correctionMode = new CorrectionModeParameter (STR16 ("Correction Mode"), kCorrectionModeId,
	                                                    nullptr, ParameterInfo::kCanAutomate,
	                                                    kRootUnitId, nullptr);
	// owner takes over the reference from new, so an exception from appendString releases the
	// parameter. The addRef below gives the container its own reference, which owner's release at
	// scope end leaves in place.
	IPtr<CorrectionModeParameter> owner (correctionMode, false);
	correctionMode->appendString (STR16 ("bass"));
	correctionMode->appendString (STR16 ("medium"));
	correctionMode->appendString (STR16 ("fast"));
	correctionMode->addRef (); // the container takes over one reference
	parameters.addParameter (correctionMode);
}

tresult PLUGIN_API VellController::terminate ()
{
	return EditControllerEx1::terminate ();
}

tresult PLUGIN_API VellController::getMidiControllerAssignment (int32 busIndex, int16 /*channel*/,
                                                                CtrlNumber midiControllerNumber,
                                                                ParamID& id)
{
	// Only the first event bus is mapped; the MIDI channel plays no part.
	if (busIndex != 0)
		return kResultFalse;
	switch (midiControllerNumber)
	{
		case kBypassController: id = kBypassId; return kResultTrue;
		case kCorrectionModeController: id = kCorrectionModeId; return kResultTrue;
		default: return kResultFalse;
	}
}

ParamValue VellController::defaultNormalized (ParamID tag)
{
	const Parameter* parameter = getParameterObject (tag);
	return parameter ? parameter->getInfo ().defaultNormalizedValue : 0.;
}

ParamValue VellController::boundedNormalized (ParamID tag, ParamValue value)
{
	// For example, 1.7 gives 1.0, -0.2 gives 0.0, and NaN gives the parameter's default.
	return std::isnan (value) ? defaultNormalized (tag) : std::clamp (value, 0., 1.);
}

tresult PLUGIN_API VellController::getParamStringByValue (ParamID tag, ParamValue valueNormalized,
                                                          String128 string)
{
	if (!string || std::isnan (valueNormalized))
		return kResultFalse;
	// NaN is refused above rather than clamped, because std::clamp of NaN returns NaN and would
	// hand it on to the base.
	return EditControllerEx1::getParamStringByValue (tag, std::clamp (valueNormalized, 0., 1.), string);
}

tresult PLUGIN_API VellController::getParamValueByString (ParamID tag, TChar* string,
                                                          ParamValue& valueNormalized)
{
	if (!string)
		return kResultFalse;
	if (tag != kBypassId)
		return EditControllerEx1::getParamValueByString (tag, string, valueNormalized);
	// The base would read the number through a conversion that throws on ill-formed text.
	double number = 0.;
	if (!getParameterObject (tag) || !scanNumber (string, number) || std::isnan (number))
		return kResultFalse;
	// A number outside [0, 1] is taken to the nearer end: "2" answers 1.0 and "-3" answers 0.0.
	valueNormalized = std::clamp (number, 0., 1.);
	return kResultTrue;
}

tresult PLUGIN_API VellController::setParamNormalized (ParamID tag, ParamValue value)
{
	// NaN stops here, so the value in force stays; every other value goes to the base unchanged.
	if (std::isnan (value))
		return kResultFalse;
	return EditControllerEx1::setParamNormalized (tag, value);
}

ParamValue PLUGIN_API VellController::normalizedParamToPlain (ParamID tag, ParamValue valueNormalized)
{
	return EditControllerEx1::normalizedParamToPlain (tag, boundedNormalized (tag, valueNormalized));
}

ParamValue PLUGIN_API VellController::plainParamToNormalized (ParamID tag, ParamValue plainValue)
{
	// The clamp comes after the base, so a plain value outside the parameter's range still yields
	// a value in [0, 1].
	return boundedNormalized (tag, EditControllerEx1::plainParamToNormalized (tag, plainValue));
}

// The base looks both up with vector::at, which throws for an index out of range.
tresult PLUGIN_API VellController::getParameterInfo (int32 paramIndex, ParameterInfo& info)
{
	// The index is checked first, so the base's vector::at never sees one out of range.
	if (paramIndex < 0 || paramIndex >= getParameterCount ())
		return kResultFalse;
	return EditControllerEx1::getParameterInfo (paramIndex, info);
}

tresult PLUGIN_API VellController::getUnitInfo (int32 unitIndex, UnitInfo& info)
{
	if (unitIndex < 0 || unitIndex >= getUnitCount ())
		return kResultFalse;
	return EditControllerEx1::getUnitInfo (unitIndex, info);
}

tresult PLUGIN_API VellController::queryInterface (const TUID iid, void** obj)
{
	// QUERY_INTERFACE returns at a match for IMidiMapping; every other interface goes to the base.
	QUERY_INTERFACE (iid, obj, IMidiMapping::iid, IMidiMapping)
	return EditControllerEx1::queryInterface (iid, obj);
}

uint32 PLUGIN_API VellController::addRef ()
{
	return EditControllerEx1::addRef ();
}

uint32 PLUGIN_API VellController::release ()
{
	return EditControllerEx1::release ();
}

} // namespace MyCompanyName
