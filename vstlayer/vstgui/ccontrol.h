#pragma once

#include "vstlayer/vstgui/cview.h"

namespace VSTGUI {

/**
 * A view with a value in [min, max] (0..1 by default) and a tag, which tells
 * its listener of the user's edits: controlBeginEdit, valueChanged for each
 * change, controlEndEdit.
 */
class CControl : public CView
{
public:
	CControl (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	          CBitmap* background = nullptr);

	/** Sets the value, bounded to [min, max], without telling the listener.
	 * Does not redraw. */
	virtual void setValue (float value);
	float getValue () const { return value; }
	/** The value within its range, 0..1. */
	float getValueNormalized () const;
	/** Sets the value from 0..1, without telling the listener. */
	virtual void setValueNormalized (float normalized);

	void setMin (float newMin) { minValue = newMin; }
	float getMin () const { return minValue; }
	void setMax (float newMax) { maxValue = newMax; }
	float getMax () const { return maxValue; }
	float getRange () const { return maxValue - minValue; }

	void setTag (int32_t newTag);
	int32_t getTag () const { return tag; }

	/** Not owned. */
	void setListener (IControlListener* newListener) { listener = newListener; }
	IControlListener* getListener () const { return listener; }

	/** An edit by the user starts / ends; tells the listener. Nested calls
	 * count: the listener hears only the outermost pair. */
	virtual void beginEdit ();
	virtual void endEdit ();
	bool isEditing () const { return editing > 0; }

	/** Tells the listener that the value changed. */
	virtual void valueChanged ();

	/** Number of positions for a stepped control (frames of its bitmap),
	 * 0 for a continuous one. */
	virtual int32_t getNumSteps () const { return 0; }

private:
	IControlListener* listener;
	int32_t tag;
	float value {0.f};
	float minValue {0.f};
	float maxValue {1.f};
	int32_t editing {0};
};

} // namespace VSTGUI
