#pragma once

/**
 * The module's exported entry points, under plain C names. Hosts on Linux call
 * ModuleEntry with their dlopen handle before GetPluginFactory and ModuleExit
 * before dlclose; InitDll / ExitDll are the same entry under their Windows
 * names. All of them share one load count (see module_init.h). Main thread.
 */
#define QUORVEL_EXPORT extern "C" __attribute__ ((visibility ("default")))

QUORVEL_EXPORT bool ModuleEntry (void* sharedLibraryHandle);
QUORVEL_EXPORT bool ModuleExit ();
QUORVEL_EXPORT bool InitDll ();
QUORVEL_EXPORT bool ExitDll ();
