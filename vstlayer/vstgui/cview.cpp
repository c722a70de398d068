/*
 * Base view behaviour: reference counting and deletion, moves between its own and frame
 * coordinates, redraw requests sent up to the frame, joining and leaving a frame's tree, and
 * notifying registered view listeners. Attachment hands each view its frame pointer, which
 * invalidRect and removed depend on; a view with no frame neither asks for redraws nor notifies
 * the frame.
 */
#include "vstlayer/vstgui/cview.h"

#include "vstlayer/vstgui/cbitmap.h"
#include "vstlayer/vstgui/cframe.h"
#include "vstlayer/vstgui/icontroller.h"
#include "vstlayer/vstgui/iviewlistener.h"

#include <algorithm>

namespace VSTGUI {

CView::CView (const CRect& size) : size (size) {}

CView::~CView () = default;

void CView::remember ()
{
	++referenceCount;
}

void CView::forget ()
{
	if (--referenceCount > 0)
		return;
	// Called before delete so overrides still run while the whole object exists.
	beforeDelete ();
	delete this;
}

void CView::beforeDelete ()
{
	forEachListener ([this] (IViewListener* l) { l->viewWillDelete (this); });
	// Listeners are told first, then dropped, so none hears from a view being destroyed.
	listeners.clear ();
	// The sub-controller goes after the children (a container removed them
	// already) and before this view's own destructor.
	delete controller;
	controller = nullptr;
}

void CView::setViewSize (const CRect& newSize, bool invalidate)
{
	if (newSize == size)
		return;
	const CRect oldSize = size;
	// Both the old and the new area are marked, so the place the view left is redrawn as well.
	if (invalidate)
		invalid ();
	size = newSize;
	if (invalidate)
		invalid ();
	forEachListener ([&] (IViewListener* l) { l->viewSizeChanged (this, oldSize); });
}

CPoint& CView::localToFrame (CPoint& point) const
{
	// Adds every ancestor's top-left, the frame's included: a view in a container at (10, 20)
	// inside a frame at (0, 0) maps (5, 5) to (15, 25).
	for (const CView* p = parent; p; p = p->parent)
		point.offset (p->size.left, p->size.top);
	return point;
}

CPoint& CView::frameToLocal (CPoint& point) const
{
	for (const CView* p = parent; p; p = p->parent)
		point.offset (-p->size.left, -p->size.top);
	return point;
}

void CView::draw (CDrawContext* context)
{
	if (background)
		background->draw (context, size);
}

void CView::setBackground (CBitmap* bitmap)
{
	background = bitmap;
	invalid ();
}

void CView::invalidRect (const CRect& rect)
{
	// A view outside a frame, or hidden, asks for nothing.
	if (!frame || !visible)
		return;
	CPoint topLeft = rect.getTopLeft ();
	localToFrame (topLeft);
	// Only the corner is mapped; the size stays as it is.
	frame->invalidRect (CRect (topLeft, rect.getSize ()));
}

CMouseEventResult CView::onMouseDown (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved (CPoint&, const CButtonState&)
{
	return kMouseEventNotImplemented;
}

int32_t CView::onKeyDown (VstKeyCode&)
{
	return -1;
}

void CView::takeFocus ()
{
	forEachListener ([this] (IViewListener* l) { l->viewTookFocus (this); });
}

void CView::looseFocus ()
{
	forEachListener ([this] (IViewListener* l) { l->viewLostFocus (this); });
}

void CView::setMouseEnabled (bool state)
{
	if (state == mouseEnabled)
		return;
	mouseEnabled = state;
	forEachListener ([&] (IViewListener* l) { l->viewOnMouseEnabled (this, state); });
}

void CView::setVisible (bool state)
{
	if (state == visible)
		return;
	// Marked while still visible on hiding and once visible on showing, since invalidRect ignores
	// hidden views.
	if (!state)
		invalid ();
	visible = state;
	if (state)
		invalid ();
}

bool CView::attached (CView* parentView)
{
	if (isAttached () || !parentView)
		return false;
	// The view takes its parent's frame; if the parent has none, the view stays detached.
	frame = parentView->getFrame ();
	if (!frame)
		return false;
	forEachListener ([this] (IViewListener* l) { l->viewAttached (this); });
	invalid ();
	return true;
}

bool CView::removed (CView*)
{
	if (!isAttached ())
		return false;
	// Marked while the frame is still known, then the frame drops any focus or mouse hold on this
	// view.
	invalid ();
	frame->onViewRemoved (this);
	frame = nullptr;
	forEachListener ([this] (IViewListener* l) { l->viewRemoved (this); });
	return true;
}

void CView::registerViewListener (IViewListener* listener)
{
	// Null and already registered listeners are ignored.
	if (listener && !hasListener (listener))
		listeners.push_back (listener);
}

void CView::unregisterViewListener (IViewListener* listener)
{
	listeners.erase (std::remove (listeners.begin (), listeners.end (), listener), listeners.end ());
}

bool CView::hasListener (IViewListener* listener) const
{
	return std::find (listeners.begin (), listeners.end (), listener) != listeners.end ();
}

void CView::setController (IController* newController)
{
	// Setting the current controller again must not delete it.
	if (controller == newController)
		return;
	delete controller;
	controller = newController;
}

} // namespace VSTGUI
