#pragma once

#include <cstdint>

/** Basic types shared by every class of the VSTGUI layer. */
namespace VSTGUI {

/** A zero-terminated UTF-8 string, not owned. */
using UTF8StringPtr = const char*;
/** A coordinate in points (1/96 inch at scale factor 1). */
using CCoord = double;

class CBitmap;
class CControl;
class CDrawContext;
class CFrame;
class CTextEdit;
class CTextLabel;
class CView;
class CViewContainer;
class IControlListener;
class IController;
class IUIDescription;
class IViewListener;
class UIAttributes;
class VST3Editor;

enum CMouseEventResult
{
	kMouseEventNotImplemented = 0,
	kMouseEventHandled,
	kMouseEventNotHandled,
	kMouseDownEventHandledButDontNeedMovedOrUpEvents,
};

/** Mouse buttons and modifier keys of a mouse event. */
struct CButtonState
{
	enum : int32_t
	{
		kLButton = 1 << 1,
		kMButton = 1 << 2,
		kRButton = 1 << 3,
		kShift = 1 << 4,
		kControl = 1 << 5,
		kAlt = 1 << 6,
		kDoubleClick = 1 << 8,
	};
	int32_t state {0};

	CButtonState (int32_t s = 0) : state (s) {}
	bool isLeftButton () const { return (state & kLButton) != 0; }
	int32_t getModifierState () const { return state & (kShift | kControl | kAlt); }
	bool operator== (const CButtonState& other) const { return state == other.state; }
};

/** Keys without a character of their own; see VstKeyCode::virt. */
enum VirtualKey : unsigned char
{
	VKEY_BACK = 1,
	VKEY_TAB = 2,
	VKEY_RETURN = 4,
	VKEY_ESCAPE = 6,
	VKEY_END = 9,
	VKEY_HOME = 10,
	VKEY_LEFT = 11,
	VKEY_UP = 12,
	VKEY_RIGHT = 13,
	VKEY_DOWN = 14,
	VKEY_ENTER = 19,
	VKEY_DELETE = 22,
};

enum KeyModifier : unsigned char
{
	MODIFIER_SHIFT = 1 << 0,
	MODIFIER_ALTERNATE = 1 << 1,
	MODIFIER_CONTROL = 1 << 3,
};

/** One key press: a Unicode character, or a VirtualKey with character 0. */
struct VstKeyCode
{
	int32_t character {0};
	unsigned char virt {0};
	unsigned char modifier {0};
};

} // namespace VSTGUI
