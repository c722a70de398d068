#include "built_bundle.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace Steinberg;
namespace fs = std::filesystem;

namespace {

const TUID kControllerClassId = INLINE_UID (0xACEFA317, 0x20E731B4, 0x149C695D, 0xCAABADE7);

enum class Entry
{
	InitDll,
	ModuleEntry,
};

/**
 * What a host does that loads the module by a path relative to its working
 * folder and changes that folder before it starts the module: the editor it
 * then creates must still find its description. Reports the editor's size
 * on standard error and exits with 0 when it is the description's 360 x 230.
 * Runs in a child process of its own: it changes the working folder, and the
 * module must not have been loaded before.
 */
[[noreturn]] void createEditorAfterChangingFolder (Entry entry)
{
	std::string error;
	const fs::path module = host::PluginModule::moduleFileOf (entry_test::builtBundlePath (), error);
	const fs::path bundleParent = fs::absolute (entry_test::builtBundlePath ()).parent_path ();
	if (module.empty () || chdir (bundleParent.c_str ()) != 0)
		std::exit (2);
	const fs::path relative = fs::relative (fs::absolute (module), bundleParent);
	void* handle = dlopen (relative.c_str (), RTLD_NOW | RTLD_LOCAL);
	if (!handle || chdir ("/") != 0)
		std::exit (3);

	bool started = false;
	if (entry == Entry::InitDll)
		started = reinterpret_cast<bool (*) ()> (dlsym (handle, "InitDll")) ();
	else
		started = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry")) (handle);
	auto* factory = reinterpret_cast<GetFactoryProc> (dlsym (handle, "GetPluginFactory")) ();
	void* object = nullptr;
	if (!started || !factory ||
	    factory->createInstance (kControllerClassId, Vst::IEditController::iid, &object) != kResultOk)
		std::exit (4);
	auto* controller = static_cast<Vst::IEditController*> (object);
	IPlugView* editor = controller->createView ("editor");
	ViewRect size;
	if (!editor || editor->getSize (&size) != kResultOk)
		std::exit (5);
	std::fprintf (stderr, "editor %d x %d\n", size.getWidth (), size.getHeight ());
	const bool described = size.getWidth () == 360 && size.getHeight () == 230;

	editor->release ();
	controller->release ();
	factory->release ();
	reinterpret_cast<bool (*) ()> (dlsym (handle, entry == Entry::InitDll ? "ExitDll" : "ModuleExit")) ();
	dlclose (handle);
	std::exit (described ? 0 : 1);
}

} // namespace

TEST (ModuleFolder, IsKnownWhenTheHostChangesItsWorkingFolderAfterLoadingByARelativePath)
{
	// A fresh process for each case, in which the module was never loaded.
	GTEST_FLAG_SET (death_test_style, "threadsafe");
	for (Entry entry : {Entry::InitDll, Entry::ModuleEntry})
	{
		SCOPED_TRACE (entry == Entry::InitDll ? "InitDll" : "ModuleEntry");
		EXPECT_EXIT (createEditorAfterChangingFolder (entry), testing::ExitedWithCode (0), "editor 360 x 230");
	}
}
