#pragma once

#include <string>

namespace VSTGUI {

/** Starts the layer for the module with the given handle (may be null).
 * Called once by the module initialiser, on the host's main thread. */
void init (void* moduleHandle);
/** Stops the layer; called by the module terminator. */
void exit ();
/** The module handle given to init, or null. */
void* getModuleHandle ();

/** The folder where UI descriptions and bitmap files are looked up first
 * (the bundle's Contents/Resources); empty for none. */
void setResourceFolder (const std::string& folder);
const std::string& getResourceFolder ();

} // namespace VSTGUI
