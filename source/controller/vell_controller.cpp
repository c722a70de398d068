#include "vell_controller.h"

#include "source/processor/parameter_ids.h"

#include "pluginterfaces/base/ustring.h"

#include <new>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace MyCompanyName {

ParameterDefaults parameterDefaults;

namespace {

constexpr UnitID kUnit1Id = 1;
constexpr CtrlNumber kBypassController = 67;
constexpr CtrlNumber kCorrectionModeController = 71;

} // namespace

VellController::VellController () : messageText {} {}

// The sub-controllers in messageControllers belong to the editor; only the list goes.
VellController::~VellController () = default;

FUnknown* VellController::createInstance (void* /*context*/)
{
	try
	{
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

	parameters.addParameter (STR16 ("Bypass"), nullptr, 1, parameterDefaults.bypassDefault ? 1. : 0.,
	                         ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, kBypassId,
	                         kRootUnitId, nullptr);

	auto* correctionMode = new StringListParameter (STR16 ("Correction Mode"), kCorrectionModeId,
	                                                nullptr, ParameterInfo::kCanAutomate,
	                                                kRootUnitId, nullptr);
	IPtr<StringListParameter> owner (correctionMode, false);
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
	if (busIndex != 0)
		return kResultFalse;
	switch (midiControllerNumber)
	{
		case kBypassController: id = kBypassId; return kResultTrue;
		case kCorrectionModeController: id = kCorrectionModeId; return kResultTrue;
		default: return kResultFalse;
	}
}

tresult PLUGIN_API VellController::getParamStringByValue (ParamID tag, ParamValue valueNormalized,
                                                          String128 string)
{
	return EditControllerEx1::getParamStringByValue (tag, valueNormalized, string);
}

tresult PLUGIN_API VellController::getParamValueByString (ParamID tag, TChar* string,
                                                          ParamValue& valueNormalized)
{
	return EditControllerEx1::getParamValueByString (tag, string, valueNormalized);
}

tresult PLUGIN_API VellController::setParamNormalized (ParamID tag, ParamValue value)
{
	return EditControllerEx1::setParamNormalized (tag, value);
}

tresult PLUGIN_API VellController::queryInterface (const TUID iid, void** obj)
{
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
