#pragma once

#include "vstlayer/vstgui/ccontrol.h"

namespace VSTGUI {

/**
 * A two-state button on a two-frame bitmap stacked top to bottom (frame 1
 * off, frame 2 on, each the view's height). A click toggles between min and
 * max inside one edit: beginEdit, valueChanged, endEdit.
 */
class COnOffButton : public CControl
{
public:
	COnOffButton (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	              CBitmap* background = nullptr);

	void draw (CDrawContext* context) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	int32_t getNumSteps () const override { return 2; }
};

} // namespace VSTGUI
