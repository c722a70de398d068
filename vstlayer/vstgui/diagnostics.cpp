/*
 * Prints a prefixed, formatted line to standard error in debug builds; release builds only discard
 * the format.
 */
#include "vstlayer/vstgui/diagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace VSTGUI {

void debugMessage (const char* format, ...)
{
#ifdef NDEBUG
	(void)format;
#else
	std::va_list arguments;
	va_start (arguments, format);
	std::fputs ("[VSTGUI] ", stderr);
	std::vfprintf (stderr, format, arguments);
	std::fputc ('\n', stderr);
	va_end (arguments);
#endif
}

} // namespace VSTGUI
