#include "module_init.h"

#include <dlfcn.h>

#include <cstdlib>
#include <vector>

namespace Steinberg {
namespace {

using FunctionList = std::vector<std::function<void ()>>;

// Built on first use, so registrations from other units' static objects work
// whatever order the static objects are built in.
FunctionList& initializers ()
{
	static FunctionList list;
	return list;
}

FunctionList& terminators ()
{
	static FunctionList list;
	return list;
}

int loadCount = 0;
void* moduleHandle = nullptr;

bool runAll (const FunctionList& list)
{
	try
	{
		for (const auto& fn : list)
			if (fn)
				fn ();
		return true;
	}
	catch (...)
	{
		return false;
	}
}

std::string folderOfThisModule ()
{
	Dl_info info {};
	if (dladdr (reinterpret_cast<void*> (&folderOfThisModule), &info) == 0 || !info.dli_fname)
		return {};
	// dli_fname is the name the module was loaded by, possibly relative.
	char* resolved = realpath (info.dli_fname, nullptr);
	std::string path (resolved ? resolved : info.dli_fname);
	free (resolved);
	const auto slash = path.rfind ('/');
	if (slash == std::string::npos)
		return {};
	return path.substr (0, slash == 0 ? 1 : slash);
}

} // namespace

ModuleInitializer::ModuleInitializer (std::function<void ()> fn)
{
	initializers ().push_back (std::move (fn));
}

ModuleTerminator::ModuleTerminator (std::function<void ()> fn)
{
	terminators ().push_back (std::move (fn));
}

void* getPlatformModuleHandle ()
{
	return moduleHandle;
}

const std::string& getModuleDirectory ()
{
	static const std::string folder = folderOfThisModule ();
	return folder;
}

namespace {
// The name the module was loaded by may be relative to the host's working
// folder, which the host may change before it starts the module: the folder
// is resolved while the module's static objects are built.
[[maybe_unused]] const std::string& folderRecordedAtLoad = getModuleDirectory ();
} // namespace

bool moduleInitialize (void* handle)
{
	if (handle)
		moduleHandle = handle;
	if (loadCount++ > 0)
		return true;
	if (runAll (initializers ()))
		return true;
	--loadCount;
	return false;
}

bool moduleTerminate ()
{
	if (loadCount == 0)
		return false;
	if (--loadCount > 0)
		return true;
	const bool done = runAll (terminators ());
	moduleHandle = nullptr;
	return done;
}

} // namespace Steinberg
