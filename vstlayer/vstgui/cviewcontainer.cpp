/*
 * Owns a list of child views, each held by one reference, and passes drawing, hit testing and
 * attachment down to them. Later children draw over earlier ones and are found first by getViewAt.
 * Attachment runs parent before children and removal children before parent, so each child reads
 * or drops the frame while its parent still has it.
 */
#include "vstlayer/vstgui/cviewcontainer.h"

#include "vstlayer/vstgui/cbitmap.h"
#include "vstlayer/vstgui/cdrawcontext.h"

#include <algorithm>

namespace VSTGUI {

CViewContainer::CViewContainer (const CRect& size) : CView (size) {}

CViewContainer::~CViewContainer () = default;

void CViewContainer::beforeDelete ()
{
	// Children are released before CView::beforeDelete deletes the controller.
	removeAll ();
	CView::beforeDelete ();
}

bool CViewContainer::addView (CView* view)
{
	if (!view)
		return false;
	if (view->parent || view == this)
	{
		// A rejected view still has its reference taken over, so the caller must not use it
		// afterwards.
		view->forget ();
		return false;
	}
	// Added last means drawn last, so the new child is on top.
	children.push_back (view);
	view->parent = this;
	// A container already in a frame brings the new child into it at once.
	if (isAttached ())
		view->attached (this);
	return true;
}

bool CViewContainer::removeView (CView* view, bool withForget)
{
	auto it = std::find (children.begin (), children.end (), view);
	if (it == children.end ())
		return false;
	// The child leaves the frame before the list drops it, while its parent is still set.
	if (view->isAttached ())
		view->removed (this);
	children.erase (it);
	view->parent = nullptr;
	// The forget can delete the child, so `view` must not be used after it.
	if (withForget)
		view->forget ();
	return true;
}

void CViewContainer::removeAll ()
{
	while (!children.empty ())
		removeView (children.back ());
}

CView* CViewContainer::getView (size_t index) const
{
	return index < children.size () ? children[index] : nullptr;
}

CView* CViewContainer::getViewAt (const CPoint& where) const
{
	// Searches from the last child, the one drawn on top.
	for (auto it = children.rbegin (); it != children.rend (); ++it)
	{
		CView* child = *it;
		if (child->isVisible () && child->getMouseEnabled () && child->getViewSize ().pointInside (where))
			return child;
	}
	return nullptr;
}

void CViewContainer::setBackgroundColor (const CColor& color)
{
	backgroundColor = color;
	invalid ();
}

void CViewContainer::draw (CDrawContext* context)
{
	cairo_t* cr = context->getCairo ();
	cairo_save (cr);
	// Children's sizes are in container coordinates, so the origin moves to the container's
	// top-left for them.
	cairo_translate (cr, size.left, size.top);
	drawBackground (context);
	drawChildren (context);
	cairo_restore (cr);
}

void CViewContainer::drawBackground (CDrawContext* context)
{
	const CRect local (0, 0, size.getWidth (), size.getHeight ());
	if (backgroundColor.alpha != 0)
		context->fillRect (local, backgroundColor);
	if (CBitmap* bitmap = getBackground ())
		bitmap->draw (context, local);
}

void CViewContainer::drawChildren (CDrawContext* context)
{
	for (CView* child : children)
		if (child->isVisible ())
			child->draw (context);
}

bool CViewContainer::attached (CView* parentView)
{
	// The container must get its frame first, since each child takes its parent's frame.
	if (!CView::attached (parentView))
		return false;
	for (CView* child : children)
		child->attached (this);
	return true;
}

bool CViewContainer::removed (CView* parentView)
{
	if (!isAttached ())
		return false;
	for (CView* child : children)
		child->removed (this);
	// The container stays attached until its children have left.
	return CView::removed (parentView);
}

} // namespace VSTGUI
