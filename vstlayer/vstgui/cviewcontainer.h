#pragma once

#include "vstlayer/vstgui/ccolor.h"
#include "vstlayer/vstgui/cview.h"

namespace VSTGUI {

/**
 * A view holding child views, drawn over its background colour and bitmap.
 * Children's sizes are in the container's coordinates (its top-left is 0,0).
 * The container holds one reference of each child.
 */
class CViewContainer : public CView
{
public:
	explicit CViewContainer (const CRect& size);

	/** Takes over the caller's reference; answers false (and forgets the
	 * view) for a null view or one that has a parent already. */
	bool addView (CView* view);
	/** Detaches the child; forgets it when `withForget`. */
	bool removeView (CView* view, bool withForget = true);
	void removeAll ();
	size_t getNbViews () const { return children.size (); }
	CView* getView (size_t index) const;
	const std::vector<CView*>& getChildren () const { return children; }
	/** The topmost visible, mouse-enabled child under `where` (container
	 * coordinates), or null. */
	CView* getViewAt (const CPoint& where) const;

	void setBackgroundColor (const CColor& color);
	const CColor& getBackgroundColor () const { return backgroundColor; }

	void draw (CDrawContext* context) override;
	bool attached (CView* parent) override;
	bool removed (CView* parent) override;

protected:
	~CViewContainer () override;
	void beforeDelete () override;
	void drawBackground (CDrawContext* context);
	void drawChildren (CDrawContext* context);

private:
	std::vector<CView*> children;
	CColor backgroundColor {kTransparentCColor};
};

} // namespace VSTGUI
