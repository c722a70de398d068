// The controller's editor: the editor view, its text-field sub-controllers,
// and the start of the editor layer when the module is loaded.
#include "vell_controller.h"
#include "vell_ui_message_controller.h"

#include "vstlayer/vst/module_init.h"
#include "vstlayer/vstgui/vstguiinit.h"

#include <cstring>
#include <memory>
#include <string>

using namespace Steinberg;

namespace MyCompanyName {
namespace {

/** The bundle's resource folder: Resources beside the folder of the module
 * file (Contents/<arch>-linux -> Contents/Resources); empty when the module's
 * folder is unknown. */
std::string bundleResourceFolder ()
{
	const std::string& moduleFolder = getModuleDirectory ();
	const auto slash = moduleFolder.rfind ('/');
	if (moduleFolder.empty () || slash == std::string::npos)
		return {};
	return moduleFolder.substr (0, slash) + "/Resources";
}

// The editor layer runs from the module's first load to its last unload.
ModuleInitializer startEditorLayer ([] {
	VSTGUI::init (getPlatformModuleHandle ());
	VSTGUI::setResourceFolder (bundleResourceFolder ());
});
ModuleTerminator stopEditorLayer ([] { VSTGUI::exit (); });

bool sameName (const char* name, const char* expected)
{
	return name && std::strcmp (name, expected) == 0;
}

} // namespace

IPlugView* PLUGIN_API VellController::createView (FIDString name)
{
	if (!sameName (name, "editor"))
		return nullptr;
	try
	{
		return new VSTGUI::VST3Editor (this, "view", "editor.uidesc");
	}
	catch (...)
	{
		return nullptr;
	}
}

VSTGUI::IController* VellController::createSubController (VSTGUI::UTF8StringPtr name,
                                                          const VSTGUI::IUIDescription* /*description*/,
                                                          VSTGUI::VST3Editor* /*editor*/)
{
	if (!sameName (name, "MessageController"))
		return nullptr;
	try
	{
		auto subController = std::make_unique<UIMessageController> (this);
		messageControllers.push_back (subController.get ());
		return subController.release ();
	}
	catch (...)
	{
		return nullptr;
	}
}

} // namespace MyCompanyName
