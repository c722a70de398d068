#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <string>

namespace Steinberg {
namespace Vst {
namespace StringConvert {

/**
 * UTF-16 <-> UTF-8 conversion, written by hand so that it never throws on bad
 * input. Text that is not well formed (an unpaired surrogate unit in UTF-16; a
 * bad lead byte, a missing or stray continuation byte, an overlong form, an
 * encoded surrogate or a code point above U+10FFFF in UTF-8) does not stop the
 * conversion: each maximal ill-formed part becomes one U+FFFD REPLACEMENT
 * CHARACTER, as the Unicode standard recommends. Any thread; allocates.
 */

/** Converts `str` up to its first zero unit to UTF-8; null gives "". */
std::string convert (const TChar* str);

/** Converts every byte of `utf8Str` to UTF-16. */
std::u16string convert (const std::string& utf8Str);

/**
 * The same conversions, telling failure: answer true when the input was well
 * formed, false when something had to be replaced. `out` gets the converted
 * text either way.
 */
bool convert (const TChar* str, std::string& out);
bool convert (const std::string& utf8Str, std::u16string& out);

} // namespace StringConvert
} // namespace Vst
} // namespace Steinberg
