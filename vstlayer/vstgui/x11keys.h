#pragma once

#include "vstlayer/vstgui/vstguibase.h"

namespace VSTGUI {

/** Translates an X key symbol and modifier state to a key press; false for
 * keys the views do not take (modifier keys alone, function keys, ...). */
bool keyCodeFromKeySym (unsigned long keySym, unsigned int state, VstKeyCode& keyCode);

} // namespace VSTGUI
