#pragma once

#include "vstlayer/vstgui/vstguibase.h"

namespace VSTGUI {

/** Hears the edits of a control. Called on the UI thread, from the control's
 * event handling. */
class IControlListener
{
public:
	virtual ~IControlListener () = default;

	/** The control's value changed through the user. */
	virtual void valueChanged (CControl* control) = 0;
	/** A click with modifiers; a result other than 0 means the listener
	 * handled it and the control does nothing more. */
	virtual int32_t controlModifierClicked (CControl* /*control*/, int32_t /*buttons*/) { return 0; }
	virtual void controlBeginEdit (CControl* /*control*/) {}
	virtual void controlEndEdit (CControl* /*control*/) {}
	virtual void controlTagWillChange (CControl* /*control*/) {}
	virtual void controlTagDidChange (CControl* /*control*/) {}
};

} // namespace VSTGUI
