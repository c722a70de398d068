#pragma once

#include "vstlayer/vstgui/icontrollistener.h"

namespace VSTGUI {

/**
 * Answers for the views built in its scope of a UI description. A controller
 * returned by createSubController is owned by the view built for the node
 * that names it and deleted with that view, after the view's children
 * (or at once when no view could be built for the node).
 */
class IController : public IControlListener
{
public:
	/** The tag the description registered for `name`, or `registeredTag`. */
	virtual int32_t getTagForName (UTF8StringPtr /*name*/, int32_t registeredTag) const
	{
		return registeredTag;
	}
	/** Whom the controls built in this scope report their edits to. */
	virtual IControlListener* getControlListener (UTF8StringPtr /*controlTagName*/) { return this; }
	/** A view of the controller's own for a node that names a "custom-view-name",
	 * or null to let the description build it. The caller owns the result. */
	virtual CView* createView (const UIAttributes& /*attributes*/,
	                           const IUIDescription* /*description*/)
	{
		return nullptr;
	}
	/** Called for every view built in this scope; returns the view to use
	 * (usually `view` itself). */
	virtual CView* verifyView (CView* view, const UIAttributes& /*attributes*/,
	                           const IUIDescription* /*description*/)
	{
		return view;
	}
	/** A nested controller for the node naming `name`, owned by the caller,
	 * or null. */
	virtual IController* createSubController (UTF8StringPtr /*name*/,
	                                          const IUIDescription* /*description*/)
	{
		return nullptr;
	}
};

} // namespace VSTGUI
