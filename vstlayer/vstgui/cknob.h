#pragma once

#include "vstlayer/vstgui/ccontrol.h"

namespace VSTGUI {

/**
 * A knob drawn from a bitmap of frames stacked top to bottom, each
 * `heightOfOneImage` high (the view's height by default); the value picks
 * the frame, so a bitmap of N frames gives N positions. Dragging up raises
 * the value (the whole range over 100 points), dragging down lowers it; a
 * click without a drag steps to the next position and wraps to the first.
 * One press is one edit.
 */
class CAnimKnob : public CControl
{
public:
	CAnimKnob (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	           CBitmap* background = nullptr, CCoord heightOfOneImage = 0);

	void setHeightOfOneImage (CCoord height);
	CCoord getHeightOfOneImage () const;
	/** Frames of the bitmap; 0 without one. */
	int32_t getNumSteps () const override;

	void draw (CDrawContext* context) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;

private:
	int32_t frameForValue () const;
	float quantize (float normalized) const;
	void changeTo (float normalized);

	CCoord heightOfOneImage;
	CPoint pressPoint;
	float pressValue {0.f};
	bool dragged {false};
};

} // namespace VSTGUI
