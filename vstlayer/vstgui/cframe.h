#pragma once

#include "vstlayer/vstgui/cviewcontainer.h"

namespace VSTGUI {

/**
 * The root of a view tree: dispatches mouse and key events, keeps the focus
 * view and the view that captured the mouse, and collects the area to redraw.
 * Its coordinates are the window's, in points.
 */
class CFrame : public CViewContainer
{
public:
	explicit CFrame (const CRect& size);

	/** Moves the keyboard focus: the old focus view loses it, then `view`
	 * (or nobody, for null) takes it. */
	void setFocusView (CView* view);
	CView* getFocusView () const { return focusView; }

	/** Events from the window, `where` in frame coordinates. */
	CMouseEventResult platformMouseDown (CPoint where, const CButtonState& buttons);
	CMouseEventResult platformMouseMoved (CPoint where, const CButtonState& buttons);
	CMouseEventResult platformMouseUp (CPoint where, const CButtonState& buttons);
	/** A key press for the focus view: 1 handled, -1 not. */
	int32_t platformKeyDown (VstKeyCode keyCode);

	/** Draws the views overlapping `rect`, clipped to it. */
	void drawRect (CDrawContext* context, const CRect& rect);

	void invalidRect (const CRect& rect) override;
	/** The area (frame coordinates) marked for redrawing since the last
	 * takeDirtyRect; the window that shows the frame collects it. */
	CRect takeDirtyRect ();

	/** A view leaving the tree stops being the focus or mouse view. */
	void onViewRemoved (CView* view);

protected:
	void beforeDelete () override;

private:
	CView* focusView {nullptr};
	CView* mouseDownView {nullptr};
	CRect dirtyRect;
};

} // namespace VSTGUI
