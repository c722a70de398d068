/*
 * The root view routes platform input to child views and collects redraw areas. A mouse down finds
 * the deepest view under the point and moves focus. It keeps that view as mouseDownView only if
 * the view handled the event, so moves and the matching up go to that view alone. Key presses go
 * to the focus view. invalidRect only unites areas into dirtyRect, which takeDirtyRect hands over
 * and resets. beforeDelete and onViewRemoved clear focusView and mouseDownView so neither points
 * at a view that is gone.
 */
#include "vstlayer/vstgui/cframe.h"

#include "vstlayer/vstgui/cdrawcontext.h"

namespace VSTGUI {

CFrame::CFrame (const CRect& size) : CViewContainer (size)
{
	frame = this;
}

void CFrame::beforeDelete ()
{
	setFocusView (nullptr);
	mouseDownView = nullptr;
	CViewContainer::beforeDelete ();
}

void CFrame::setFocusView (CView* view)
{
	if (view == focusView)
		return;
	CView* old = focusView;
	focusView = view;
	if (old)
		old->looseFocus ();
	// A listener of the old view may have moved the focus itself.
	if (focusView == view && view)
		view->takeFocus ();
}

// The deepest view under `where` (frame coordinates); `where` comes back in
// that view's parent coordinates.
static CView* findTarget (CViewContainer* root, CPoint& where)
{
	CViewContainer* container = root;
	while (true)
	{
		CView* child = container->getViewAt (where);
		// Empty space in the root hits nothing, but empty space inside a nested container hits
		// that container.
		if (!child)
			return container == root ? nullptr : container;
		auto* childContainer = dynamic_cast<CViewContainer*> (child);
		if (!childContainer)
			return child;
		CPoint inner = where;
		inner.offset (-child->getViewSize ().left, -child->getViewSize ().top);
		// A child container whose own children miss the point becomes the target itself, and
		// `where` stays in its parent's coordinates.
		if (!childContainer->getViewAt (inner))
			return child;
		where = inner;
		container = childContainer;
	}
}

CMouseEventResult CFrame::platformMouseDown (CPoint where, const CButtonState& buttons)
{
	mouseDownView = nullptr;
	CView* target = findTarget (this, where);
	// A click on empty space or on a view that does not want focus clears the focus.
	if (!target || !target->wantsFocus ())
		setFocusView (nullptr);
	else
		setFocusView (target);
	if (!target)
		return kMouseEventNotHandled;
	CMouseEventResult result = target->onMouseDown (where, buttons);
	// onMouseDown may have removed the view, so the view is kept for later events only while it is
	// still attached.
	if (result == kMouseEventHandled && target->isAttached ())
		mouseDownView = target;
	return result;
}

CMouseEventResult CFrame::platformMouseMoved (CPoint where, const CButtonState& buttons)
{
	if (!mouseDownView)
		return kMouseEventNotHandled;
	// Moves arrive in frame coordinates, so they are converted to the tracked view's own
	// coordinates.
	mouseDownView->frameToLocal (where);
	return mouseDownView->onMouseMoved (where, buttons);
}

CMouseEventResult CFrame::platformMouseUp (CPoint where, const CButtonState& buttons)
{
	CView* view = mouseDownView;
	// Cleared before the call, so the tracking ends whatever onMouseUp does.
	mouseDownView = nullptr;
	if (!view)
		return kMouseEventNotHandled;
	view->frameToLocal (where);
	return view->onMouseUp (where, buttons);
}

int32_t CFrame::platformKeyDown (VstKeyCode keyCode)
{
	// With no focus view the answer is -1 and no view is asked.
	if (!focusView)
		return -1;
	return focusView->onKeyDown (keyCode);
}

void CFrame::drawRect (CDrawContext* context, const CRect& rect)
{
	cairo_t* cr = context->getCairo ();
	cairo_save (cr);
	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	// The clip keeps the background and children inside the requested area, and save/restore
	// removes it afterwards.
	cairo_clip (cr);
	drawBackground (context);
	drawChildren (context);
	cairo_restore (cr);
}

void CFrame::invalidRect (const CRect& rect)
{
	dirtyRect.unite (rect);
}

CRect CFrame::takeDirtyRect ()
{
	CRect result = dirtyRect;
	// After the reset, the next invalidRect starts a new area.
	dirtyRect = CRect ();
	return result;
}

void CFrame::onViewRemoved (CView* view)
{
	if (view == mouseDownView)
		mouseDownView = nullptr;
	if (view == focusView)
		setFocusView (nullptr);
}

} // namespace VSTGUI
