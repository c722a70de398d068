#pragma once

#include "vstlayer/vstgui/crect.h"

#include <vector>

namespace VSTGUI {

/**
 * The base of every view. A view's size is in its parent's coordinates.
 * Views are reference counted: `new` gives one reference; a container that
 * takes a view (CViewContainer::addView) takes over that reference, and
 * `forget` releases one. The last `forget` tells the view listeners
 * (viewWillDelete), deletes the view's children and then its sub-controller,
 * and deletes the view. Everything runs on the UI thread.
 */
class CView
{
public:
	explicit CView (const CRect& size);
	CView (const CView&) = delete;
	CView& operator= (const CView&) = delete;

	void remember ();
	void forget ();
	int32_t getNbReference () const { return referenceCount; }

	const CRect& getViewSize () const { return size; }
	virtual void setViewSize (const CRect& newSize, bool invalidate = true);
	/** A point in this view's (parent) coordinates to frame coordinates. */
	CPoint& localToFrame (CPoint& point) const;
	/** A point in frame coordinates to this view's (parent) coordinates. */
	CPoint& frameToLocal (CPoint& point) const;

	/** Draws the view; the context's origin is the parent's origin. The
	 * default draws the background bitmap. */
	virtual void draw (CDrawContext* context);
	/** The background bitmap, not owned; null for none. */
	virtual void setBackground (CBitmap* bitmap);
	CBitmap* getBackground () const { return background; }

	/** Marks the whole view for redrawing. */
	void invalid () { invalidRect (size); }
	/** Marks `rect` (in this view's parent coordinates) for redrawing. */
	virtual void invalidRect (const CRect& rect);

	/** Mouse events; `where` is in this view's parent coordinates. */
	virtual CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons);
	/** A key press while the view has the focus: 1 handled, -1 not. */
	virtual int32_t onKeyDown (VstKeyCode& keyCode);

	/** Whether a click makes this view the focus view. */
	virtual bool wantsFocus () const { return false; }
	/** The view became the frame's focus view; tells the listeners. */
	virtual void takeFocus ();
	/** The view stopped being the focus view; tells the listeners. */
	virtual void looseFocus ();

	void setMouseEnabled (bool state);
	bool getMouseEnabled () const { return mouseEnabled; }
	void setVisible (bool state);
	bool isVisible () const { return visible; }

	/** Called by the container when the view enters or leaves a frame's tree. */
	virtual bool attached (CView* parent);
	virtual bool removed (CView* parent);
	bool isAttached () const { return frame != nullptr; }
	CViewContainer* getParentView () const { return parent; }
	CFrame* getFrame () const { return frame; }

	/** Listeners are not owned; a listener must unregister before it goes. */
	void registerViewListener (IViewListener* listener);
	void unregisterViewListener (IViewListener* listener);

	/** The sub-controller built for this view's description node; owned,
	 * deleted with the view after its children. */
	void setController (IController* controller);
	IController* getController () const { return controller; }

protected:
	virtual ~CView ();
	/** Runs while the view is still whole, before the destructor. */
	virtual void beforeDelete ();

	template <typename Fn>
	void forEachListener (Fn fn)
	{
		auto copy = listeners;
		for (auto* listener : copy)
			if (hasListener (listener))
				fn (listener);
	}
	bool hasListener (IViewListener* listener) const;

	CRect size;

private:
	friend class CViewContainer;
	friend class CFrame;
	int32_t referenceCount {1};
	CViewContainer* parent {nullptr};
	CFrame* frame {nullptr};
	CBitmap* background {nullptr};
	IController* controller {nullptr};
	std::vector<IViewListener*> listeners;
	bool mouseEnabled {true};
	bool visible {true};
};

} // namespace VSTGUI
