#pragma once

#include <functional>
#include <string>

namespace Steinberg {

/**
 * Registers a function that runs when the module is first initialised by the
 * host (load count 0 -> 1, through InitDll or ModuleEntry). Meant for
 * namespace-scope static objects: registration happens while the module's
 * static objects are built; the functions run in registration order on the
 * host's main thread.
 */
class ModuleInitializer
{
public:
	explicit ModuleInitializer (std::function<void ()> fn);
};

/**
 * Registers a function that runs when the last ExitDll / ModuleExit brings the
 * load count back to 0; same rules as ModuleInitializer, in registration order.
 */
class ModuleTerminator
{
public:
	explicit ModuleTerminator (std::function<void ()> fn);
};

/**
 * The module handle the host gave to ModuleEntry (its dlopen handle), null
 * before that and when the module was started through InitDll.
 */
void* getPlatformModuleHandle ();

/**
 * Absolute folder of the module file (the .so), without a trailing slash; in
 * a bundle this is Contents/<arch>-linux, and the bundle's resource folder is
 * its parent + "/Resources". Recorded when the module is loaded, so a host
 * that changes its working folder afterwards gets the same answer. Empty if
 * the platform cannot tell.
 */
const std::string& getModuleDirectory ();

/**
 * Counts one load; the first runs every registered initialiser. Records the
 * handle when not null. Answers false, with the count unchanged, if an
 * initialiser throws. Called by the exported entry points; main thread only.
 */
bool moduleInitialize (void* handle);

/**
 * Counts one unload; the one that brings the count to 0 runs every registered
 * terminator. Answers false for an unload without a matching load.
 */
bool moduleTerminate ();

} // namespace Steinberg
