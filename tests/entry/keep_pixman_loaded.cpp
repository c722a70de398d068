// The bundle draws with cairo, and cairo's pixman allocates its tables when it
// is loaded and leaves them behind when it is unloaded with the bundle. Keeping
// pixman loaded for the whole test run keeps that memory reachable, so that the
// leak checker of the sanitizer build reports only leaks of our own.
#include <dlfcn.h>

namespace {

const bool pixmanKeptLoaded = dlopen ("libpixman-1.so.0", RTLD_NOW | RTLD_NODELETE) != nullptr;

} // namespace
