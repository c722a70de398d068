#pragma once

#include "vstlayer/vstgui/crect.h"

namespace VSTGUI {

/** Hears the events of a view it was registered with
 * (CView::registerViewListener). UI thread. */
class IViewListener
{
public:
	virtual ~IViewListener () = default;

	virtual void viewSizeChanged (CView* view, const CRect& oldSize) = 0;
	virtual void viewAttached (CView* view) = 0;
	virtual void viewRemoved (CView* view) = 0;
	virtual void viewLostFocus (CView* view) = 0;
	virtual void viewTookFocus (CView* view) = 0;
	/** The view is about to be deleted; it is still whole. */
	virtual void viewWillDelete (CView* view) = 0;
	virtual void viewOnMouseEnabled (CView* view, bool state) = 0;
};

/** IViewListener with every operation empty. */
class ViewListenerAdapter : public IViewListener
{
public:
	void viewSizeChanged (CView* /*view*/, const CRect& /*oldSize*/) override {}
	void viewAttached (CView* /*view*/) override {}
	void viewRemoved (CView* /*view*/) override {}
	void viewLostFocus (CView* /*view*/) override {}
	void viewTookFocus (CView* /*view*/) override {}
	void viewWillDelete (CView* /*view*/) override {}
	void viewOnMouseEnabled (CView* /*view*/, bool /*state*/) override {}
};

} // namespace VSTGUI
