/*
 * Forwards each exported entry point to the shared load count; only ModuleEntry passes a handle to
 * record.
 */
#include "module_entry.h"

#include "module_init.h"

bool ModuleEntry (void* sharedLibraryHandle)
{
	return Steinberg::moduleInitialize (sharedLibraryHandle);
}

bool ModuleExit ()
{
	return Steinberg::moduleTerminate ();
}

bool InitDll ()
{
	return Steinberg::moduleInitialize (nullptr);
}

bool ExitDll ()
{
	return Steinberg::moduleTerminate ();
}
