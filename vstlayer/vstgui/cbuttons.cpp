/*
 * Draws and toggles a two-state button from the two frames of its background bitmap.
 */
#include "vstlayer/vstgui/cbuttons.h"

#include "vstlayer/vstgui/cbitmap.h"

namespace VSTGUI {

COnOffButton::COnOffButton (const CRect& size, IControlListener* listener, int32_t tag,
                            CBitmap* background)
: CControl (size, listener, tag, background)
{
}

void COnOffButton::draw (CDrawContext* context)
{
	CBitmap* bitmap = getBackground ();
	if (!bitmap)
		return;
	const bool on = getValueNormalized () > 0.5f;
	// The on frame starts one view height down the bitmap, so the offset selects it.
	bitmap->draw (context, size, CPoint (0, on ? size.getHeight () : 0));
}

CMouseEventResult COnOffButton::onMouseDown (CPoint&, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	beginEdit ();
	setValue (getValueNormalized () > 0.5f ? getMin () : getMax ());
	invalid ();
	valueChanged ();
	endEdit ();
	// With this answer the frame does not keep the button as its mouse-down view, so no move or up
	// events follow.
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace VSTGUI
