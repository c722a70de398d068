/*
 * Turns the knob's value into one of the background bitmap's stacked frames and turns mouse drags
 * and clicks into value changes. Every change goes through changeTo, which snaps the value to a
 * frame position with quantize and skips the redraw and listener call when the snapped value is
 * unchanged. A press records the start point and value and opens an edit; moves with a held button
 * drag the value, and the release either finishes the drag or, if nothing was dragged, steps to
 * the next position before closing the edit.
 */
#include "vstlayer/vstgui/cknob.h"

#include "vstlayer/vstgui/cbitmap.h"

#include <cmath>

namespace VSTGUI {

// Vertical distance in points that spans the whole 0 to 1 range.
static const CCoord kDragRange = 100.0;
// A press must move this many points up or down before it counts as a drag.
static const CCoord kDragThreshold = 3.0;
static const double kMaxFrames = 1 << 20;

CAnimKnob::CAnimKnob (const CRect& size, IControlListener* listener, int32_t tag,
                      CBitmap* background, CCoord heightOfOneImage)
: CControl (size, listener, tag, background), heightOfOneImage (heightOfOneImage)
{
}

void CAnimKnob::setHeightOfOneImage (CCoord height)
{
	heightOfOneImage = height;
	invalid ();
}

CCoord CAnimKnob::getHeightOfOneImage () const
{
	// A height of 0 or less means one frame fills the view, so a bitmap as tall as the view is a
	// single frame.
	return heightOfOneImage > 0 ? heightOfOneImage : size.getHeight ();
}

int32_t CAnimKnob::getNumSteps () const
{
	const CBitmap* bitmap = getBackground ();
	const CCoord frameHeight = getHeightOfOneImage ();
	if (!bitmap || frameHeight <= 0)
		return 0;
	// A frame too thin to count (a view or frame height far below a point)
	// gives no frames rather than a count beyond int32.
	const double frames = std::floor (bitmap->getHeight () / frameHeight + 0.5);
	return frames <= kMaxFrames ? static_cast<int32_t> (frames) : 0;
}

int32_t CAnimKnob::frameForValue () const
{
	const int32_t frames = getNumSteps ();
	if (frames <= 1)
		return 0;
	// Rounds to the nearest frame: with 5 frames a value of 0.6 gives 0.6 * 4 + 0.5 = 2.9, so
	// frame 2.
	return static_cast<int32_t> (getValueNormalized () * (frames - 1) + 0.5f);
}

float CAnimKnob::quantize (float normalized) const
{
	const int32_t frames = getNumSteps ();
	// Clamps to 0 to 1 first, so drags past either end stop at the ends.
	normalized = normalized < 0.f ? 0.f : (normalized > 1.f ? 1.f : normalized);
	if (frames <= 1)
		return normalized;
	return std::floor (normalized * (frames - 1) + 0.5f) / static_cast<float> (frames - 1);
}

void CAnimKnob::draw (CDrawContext* context)
{
	CBitmap* bitmap = getBackground ();
	if (!bitmap)
		return;
	// The offset is the frame index times the frame height, so frame 2 of 100-point frames starts
	// 200 points down the bitmap.
	bitmap->draw (context, size, CPoint (0, frameForValue () * getHeightOfOneImage ()));
}

void CAnimKnob::changeTo (float normalized)
{
	const float newValue = quantize (normalized);
	if (newValue == getValueNormalized ())
		return;
	setValueNormalized (newValue);
	invalid ();
	valueChanged ();
}

CMouseEventResult CAnimKnob::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	pressPoint = where;
	pressValue = getValueNormalized ();
	dragged = false;
	beginEdit ();
	return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseMoved (CPoint& where, const CButtonState&)
{
	// Moves with no press in progress are left to others.
	if (!isEditing ())
		return kMouseEventNotHandled;
	// Upward movement gives a positive dy: pressing at y 50 with value 0.2 and moving to y 20
	// gives 0.2 + 30 / 100 = 0.5.
	const CCoord dy = pressPoint.y - where.y;
	// Once the threshold is passed, dragged stays true until the next press, so later small moves
	// still change the value.
	if (!dragged && std::fabs (dy) < kDragThreshold)
		return kMouseEventHandled;
	dragged = true;
	changeTo (pressValue + static_cast<float> (dy / kDragRange));
	return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	if (!isEditing ())
		return kMouseEventNotHandled;
	// Applies the release point as a last move, so a drag ends exactly where the button came up.
	onMouseMoved (where, buttons);
	if (!dragged)
	{
		const int32_t frames = getNumSteps ();
		const float step = frames > 1 ? 1.f / (frames - 1) : 1.f;
		const float next = getValueNormalized () + step;
		// With 5 frames the step is 0.25: a value of 0.75 goes to 1.0, while 1.0 gives 1.25, which
		// is past 1.125 and wraps to 0.
		changeTo (next > 1.f + step / 2 ? 0.f : next);
	}
	endEdit ();
	return kMouseEventHandled;
}

} // namespace VSTGUI
