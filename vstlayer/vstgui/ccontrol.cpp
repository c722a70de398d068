/*
 * Keeps a control's value within its bounds and forwards edits, value changes and tag changes to
 * the optional listener. The editing counter makes nested begin/end pairs reach the listener only
 * once.
 */
#include "vstlayer/vstgui/ccontrol.h"

#include "vstlayer/vstgui/icontrollistener.h"

#include <cmath>

namespace VSTGUI {

CControl::CControl (const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
: CView (size), listener (listener), tag (tag)
{
	if (background)
		setBackground (background);
}

void CControl::setValue (float newValue)
{
	if (std::isnan (newValue))
		return;
	// Bounds given in reverse still work: min 1 with max 0 bounds the value to [0, 1].
	const float low = minValue < maxValue ? minValue : maxValue;
	const float high = minValue < maxValue ? maxValue : minValue;
	value = newValue < low ? low : (newValue > high ? high : newValue);
}

// In double: the distance between two floats can exceed the float range.
float CControl::getValueNormalized () const
{
	const double range = static_cast<double> (maxValue) - minValue;
	// Min -1, max 1 and value 0 give 0.5; equal bounds give 0 rather than dividing by zero.
	if (range == 0.0)
		return 0.f;
	return static_cast<float> ((static_cast<double> (value) - minValue) / range);
}

void CControl::setValueNormalized (float normalized)
{
	if (std::isnan (normalized))
		return;
	normalized = normalized < 0.f ? 0.f : (normalized > 1.f ? 1.f : normalized);
	const double range = static_cast<double> (maxValue) - minValue;
	// Clamping to 0..1 before mapping keeps the result between the bounds, and setValue bounds it
	// once more.
	setValue (static_cast<float> (minValue + normalized * range));
}

void CControl::setTag (int32_t newTag)
{
	if (listener)
		listener->controlTagWillChange (this);
	tag = newTag;
	if (listener)
		listener->controlTagDidChange (this);
}

void CControl::beginEdit ()
{
	if (editing++ == 0 && listener)
		listener->controlBeginEdit (this);
}

void CControl::endEdit ()
{
	// An endEdit without a matching beginEdit is ignored, so the count never goes negative.
	if (editing == 0)
		return;
	if (--editing == 0 && listener)
		listener->controlEndEdit (this);
}

void CControl::valueChanged ()
{
	if (listener)
		listener->valueChanged (this);
}

} // namespace VSTGUI
