#pragma once

#include "tools/host/options.h"

namespace host {

// One function per command; each returns the process exit status and
// reports its own errors on standard error.

/** Prints the factory information and every class of the bundle. */
int runInfo (const HostOptions& options);

/** Renders a sound file, or the demo signal in each mode, through the bundle's effect. */
int runRender (const HostOptions& options);

} // namespace host
