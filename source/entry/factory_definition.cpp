// The module's class factory: its information, the processor and controller
// classes, and the exported GetPluginFactory.
#include "source/controller/vell_controller.h"
#include "source/processor/class_ids.h"
#include "source/processor/vell_processor.h"
#include "vstlayer/vst/plugin_factory.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <new>

using namespace Steinberg;

namespace {

const PFactoryInfo factoryInfo ("Tamblecor", "https://www.tamblecor.example",
                                "mailto:https://www.tamblecor.example/contact", PFactoryInfo::kUnicode);

constexpr const char8* kClassVersion = "1.1.0.0";
constexpr const char8* kClassSdkVersion = "VST 3.7.8";

// Built on first use and kept for the life of the module; a factory rebuilt
// after the host released the last one registers the same records.
const PClassInfo2& processorClassInfo ()
{
	static const TUID cid = INLINE_UID_FROM_FUID (VellProcessorClassId);
	static const PClassInfo2 info (cid, PClassInfo::kManyInstances, kVstAudioEffectClass, "Quorvel 2",
	                               Vst::kDistributable, "Fx|Mastering|Tools", nullptr, kClassVersion,
	                               kClassSdkVersion);
	return info;
}

const PClassInfo2& controllerClassInfo ()
{
	static const TUID cid = INLINE_UID_FROM_FUID (VellControllerClassId);
	static const PClassInfo2 info (cid, PClassInfo::kManyInstances, kVstComponentControllerClass,
	                               "Quorvel 2Controller", 0, nullptr, nullptr, kClassVersion,
	                               kClassSdkVersion);
	return info;
}

} // namespace

/**
 * The host's way into the module. Every pointer returned carries one reference
 * for the caller. Calls must not overlap while no factory exists, nor overlap
 * the release that destroys it. Null only when the factory cannot be allocated.
 */
IPluginFactory* PLUGIN_API GetPluginFactory ()
{
	if (gPluginFactory)
	{
		gPluginFactory->addRef ();
		return gPluginFactory;
	}
	gPluginFactory = new (std::nothrow) CPluginFactory (factoryInfo);
	if (!gPluginFactory)
		return nullptr;
	gPluginFactory->registerClass (&processorClassInfo (), VellProcessor::createInstance, nullptr);
	gPluginFactory->registerClass (&controllerClassInfo (), MyCompanyName::VellController::createInstance, nullptr);
	return gPluginFactory;
}
