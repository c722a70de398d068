#pragma once

#include "vstlayer/vstgui/vstguibase.h"

#include <string>

namespace VSTGUI {

/** An owned UTF-8 string. The bytes are kept as given; nothing checks that
 * they are well-formed UTF-8. */
class UTF8String
{
public:
	UTF8String () = default;
	UTF8String (UTF8StringPtr str) : string (str ? str : "") {}
	UTF8String (std::string str) : string (std::move (str)) {}

	/** The zero-terminated bytes; valid until the string changes. */
	UTF8StringPtr data () const { return string.c_str (); }
	operator UTF8StringPtr () const { return data (); }
	const std::string& getString () const { return string; }
	/** Length in bytes. */
	size_t length () const { return string.size (); }
	bool empty () const { return string.empty (); }

	bool operator== (const UTF8String& o) const { return string == o.string; }
	bool operator!= (const UTF8String& o) const { return string != o.string; }
	bool operator== (UTF8StringPtr o) const { return string == (o ? o : ""); }
	bool operator!= (UTF8StringPtr o) const { return !(*this == o); }

private:
	std::string string;
};

} // namespace VSTGUI
