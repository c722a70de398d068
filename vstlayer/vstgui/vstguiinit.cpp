/*
 * Keeps the module handle and the resource folder in file-level state, and exit clears both. The
 * folder lives in a function-local static that is built on first use.
 */
#include "vstlayer/vstgui/vstguiinit.h"

namespace VSTGUI {

static void* moduleHandle = nullptr;

static std::string& resourceFolder ()
{
	static std::string folder;
	return folder;
}

void init (void* handle)
{
	moduleHandle = handle;
}

void exit ()
{
	moduleHandle = nullptr;
	resourceFolder ().clear ();
}

void* getModuleHandle ()
{
	return moduleHandle;
}

void setResourceFolder (const std::string& folder)
{
	resourceFolder () = folder;
}

const std::string& getResourceFolder ()
{
	return resourceFolder ();
}

} // namespace VSTGUI
