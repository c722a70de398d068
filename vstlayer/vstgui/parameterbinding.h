#pragma once

#include "vstlayer/vstgui/iviewlistener.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <vector>

namespace VSTGUI {

/**
 * Ties controls to the edit controller's parameters by tag: a bound control
 * shows the parameter's normalized value, and its edits go to the host
 * through the controller's beginEdit / performEdit / endEdit. Host main
 * thread. Does not own the controls; forgets one that is deleted.
 */
class ParameterBinding : public ViewListenerAdapter
{
public:
	explicit ParameterBinding (Steinberg::Vst::EditController* controller);
	~ParameterBinding () override;

	/** Binds `control` when its tag is a parameter of the controller and
	 * takes the parameter's value into it; false when not bound. */
	bool bind (CControl* control);
	bool isBound (const CControl* control) const;

	void controlBeginEdit (CControl* control);
	void valueChanged (CControl* control);
	void controlEndEdit (CControl* control);

	/** Takes the parameters' current values into the controls that are not
	 * being edited, redrawing those that change (host automation). */
	void updateControls ();

	void viewWillDelete (CView* view) override;

private:
	Steinberg::Vst::EditController* controller;
	std::vector<CControl*> controls;
};

} // namespace VSTGUI
