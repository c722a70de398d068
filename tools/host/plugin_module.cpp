/*
 * Finds and loads the module file of a VST 3 bundle and keeps it loaded while its factory is in
 * use. moduleFileOf maps the bundle path to a shared object under Contents/<arch>-linux. load
 * opens that file, checks the three exported entry points, runs ModuleEntry and takes the factory.
 * The destructor undoes these steps in reverse.
 */
#include "tools/host/plugin_module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <dirent.h>
#include <vector>

namespace host {

namespace {

#if defined(__x86_64__)
// The folder name is fixed at compile time from the target architecture; any other architecture
// does not build.
constexpr const char* kArchitectureFolder = "x86_64-linux";
#elif defined(__aarch64__)
constexpr const char* kArchitectureFolder = "aarch64-linux";
#elif defined(__i386__)
constexpr const char* kArchitectureFolder = "i386-linux";
#else
#error "unknown architecture for the VST 3 bundle layout"
#endif

using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*) ();

bool isDirectory (const std::string& path)
{
	struct stat info {};
	return stat (path.c_str (), &info) == 0 && S_ISDIR (info.st_mode);
}

bool isFile (const std::string& path)
{
	struct stat info {};
	return stat (path.c_str (), &info) == 0 && S_ISREG (info.st_mode);
}

std::string withoutTrailingSlashes (std::string path)
{
	while (path.size () > 1 && path.back () == '/')
		path.pop_back ();
	return path;
}

std::string bundleStem (const std::string& bundlePath)
{
	const auto slash = bundlePath.rfind ('/');
	std::string name = slash == std::string::npos ? bundlePath : bundlePath.substr (slash + 1);
	const std::string suffix = ".vst3";
	// "/p/Echo.vst3" gives "Echo"; a name that is just ".vst3" is kept whole, since the name must
	// be longer than the suffix.
	if (name.size () > suffix.size () && name.compare (name.size () - suffix.size (), suffix.size (), suffix) == 0)
		name.erase (name.size () - suffix.size ());
	return name;
}

std::vector<std::string> sharedObjectsIn (const std::string& folder)
{
	std::vector<std::string> names;
	if (DIR* dir = opendir (folder.c_str ()))
	{
		while (const dirent* entry = readdir (dir))
		{
			const std::string name = entry->d_name;
			if (name.size () > 3 && name.compare (name.size () - 3, 3, ".so") == 0)
				names.push_back (name);
		}
		closedir (dir);
	}
	// Sorted so that the fallback pick does not depend on the order in which readdir returns
	// entries.
	std::sort (names.begin (), names.end ());
	return names;
}

} // namespace

std::string PluginModule::moduleFileOf (const std::string& bundlePathIn, std::string& error)
{
	// Trailing slashes are dropped so that "Echo.vst3/" still yields the stem "Echo"; a path of
	// "/" alone is kept.
	const std::string bundlePath = withoutTrailingSlashes (bundlePathIn);
	struct stat info {};
	if (stat (bundlePath.c_str (), &info) != 0)
	{
		error = "no such bundle: " + bundlePath;
		return {};
	}
	const std::string folder = bundlePath + "/Contents/" + kArchitectureFolder;
	if (!S_ISDIR (info.st_mode) || !isDirectory (folder))
	{
		error = "not a VST 3 bundle (no Contents/" + std::string (kArchitectureFolder) + " folder): " + bundlePath;
		return {};
	}
	const std::string named = folder + "/" + bundleStem (bundlePath) + ".so";
	if (isFile (named))
		return named;
	// When no file is named after the bundle, the alphabetically first .so in the folder is taken.
	const auto candidates = sharedObjectsIn (folder);
	if (candidates.empty ())
	{
		error = "the bundle holds no module file in Contents/" + std::string (kArchitectureFolder) + ": " + bundlePath;
		return {};
	}
	return folder + "/" + candidates.front ();
}

std::unique_ptr<PluginModule> PluginModule::load (const std::string& bundlePath, std::string& error)
{
	const std::string path = moduleFileOf (bundlePath, error);
	if (path.empty ())
		return nullptr;
	// RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than later;
	// RTLD_LOCAL keeps the module's symbols from serving other libraries.
	void* handle = dlopen (path.c_str (), RTLD_NOW | RTLD_LOCAL);
	if (!handle)
	{
		const char* reason = dlerror ();
		error = "cannot load the module " + path + ": " + (reason ? reason : "unknown reason");
		return nullptr;
	}
	// From here on the object owns the handle, so each early return closes it through the
	// destructor; entered is still false, so ModuleExit is not called for a module that never
	// passed ModuleEntry.
	std::unique_ptr<PluginModule> module (new PluginModule (handle, path));

	auto entry = reinterpret_cast<ModuleEntryFunction> (dlsym (handle, "ModuleEntry"));
	auto getFactory = reinterpret_cast<GetFactoryProc> (dlsym (handle, "GetPluginFactory"));
	if (!entry || !getFactory || !dlsym (handle, "ModuleExit"))
	{
		error = "not a VST 3 module (no ModuleEntry, ModuleExit or GetPluginFactory): " + path;
		return nullptr;
	}
	if (!entry (handle))
	{
		error = "the module refused ModuleEntry: " + path;
		return nullptr;
	}
	module->entered = true;
	module->pluginFactory = Steinberg::owned (getFactory ());
	if (!module->pluginFactory)
	{
		error = "the module gave no factory: " + path;
		return nullptr;
	}
	return module;
}

PluginModule::PluginModule (void* handle, std::string path) : handle (handle), path (std::move (path)) {}

PluginModule::~PluginModule ()
{
	// The factory is released before ModuleExit and dlclose, because its code lives in the module.
	pluginFactory = nullptr;
	if (entered)
		if (auto exit = reinterpret_cast<ModuleExitFunction> (dlsym (handle, "ModuleExit")))
			exit ();
	dlclose (handle);
}

} // namespace host
