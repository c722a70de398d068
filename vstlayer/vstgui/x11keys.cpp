/*
 * Turns an X key symbol and modifier mask into a VstKeyCode. The modifiers are always filled in,
 * then a virtual key if the symbol has one, and otherwise a character.
 */
#include "vstlayer/vstgui/x11keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace VSTGUI {

// Mod1 is taken as Alt; other modifier bits are dropped.
static unsigned char modifiersOf (unsigned int state)
{
	unsigned char modifiers = 0;
	if (state & ShiftMask)
		modifiers |= MODIFIER_SHIFT;
	if (state & ControlMask)
		modifiers |= MODIFIER_CONTROL;
	if (state & Mod1Mask)
		modifiers |= MODIFIER_ALTERNATE;
	return modifiers;
}

static unsigned char virtualKeyOf (unsigned long keySym)
{
	switch (keySym)
	{
		case XK_BackSpace: return VKEY_BACK;
		case XK_Tab: return VKEY_TAB;
		case XK_Return: return VKEY_RETURN;
		case XK_KP_Enter: return VKEY_ENTER;
		case XK_Escape: return VKEY_ESCAPE;
		case XK_Delete: return VKEY_DELETE;
		case XK_Home: return VKEY_HOME;
		case XK_End: return VKEY_END;
		case XK_Left: return VKEY_LEFT;
		case XK_Right: return VKEY_RIGHT;
		case XK_Up: return VKEY_UP;
		case XK_Down: return VKEY_DOWN;
		// Unlisted symbols give 0, which means no virtual key.
		default: return 0;
	}
}

// Latin-1 key symbols are their code points; others carry the code point
// with 0x01000000 added.
static int32_t characterOf (unsigned long keySym)
{
	// Printable ASCII and Latin-1 come back unchanged, and 0x01000394 gives 0x394; control
	// characters and other symbols give 0.
	if ((keySym >= 0x20 && keySym <= 0x7E) || (keySym >= 0xA0 && keySym <= 0xFF))
		return static_cast<int32_t> (keySym);
	if ((keySym & 0xFF000000) == 0x01000000)
		return static_cast<int32_t> (keySym & 0x00FFFFFF);
	return 0;
}

bool keyCodeFromKeySym (unsigned long keySym, unsigned int state, VstKeyCode& keyCode)
{
	keyCode = VstKeyCode ();
	keyCode.modifier = modifiersOf (state);
	keyCode.virt = virtualKeyOf (keySym);
	// A virtual key wins and leaves the character 0. The result is false only when neither
	// applies, though the modifiers are still filled in.
	if (keyCode.virt)
		return true;
	keyCode.character = characterOf (keySym);
	return keyCode.character != 0;
}

} // namespace VSTGUI
