#include "vstlayer/vstgui/diagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace VSTGUI {

bool debugMessagesEnabled ()
{
#ifdef NDEBUG
	return false;
#else
	return true;
#endif
}

void debugMessage (const char* format, ...)
{
	if (!debugMessagesEnabled ())
		return;
	std::va_list arguments;
	va_start (arguments, format);
	std::fputs ("[VSTGUI] ", stderr);
	std::vfprintf (stderr, format, arguments);
	std::fputc ('\n', stderr);
	va_end (arguments);
}

} // namespace VSTGUI
