#pragma once

namespace VSTGUI {

/**
 * Writes "[VSTGUI] ", the printf-formatted text and a newline to standard
 * error in debug builds, for the one who builds a description or a host;
 * does nothing in release builds (NDEBUG), where the module's only output is
 * the controller's line for a received text. Any thread.
 */
void debugMessage (const char* format, ...) __attribute__ ((format (printf, 1, 2)));

} // namespace VSTGUI
