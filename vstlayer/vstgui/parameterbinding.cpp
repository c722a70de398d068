/*
 * Keeps a list of bound controls, each tied to the edit controller parameter whose ID equals the
 * control's tag. bind checks the tag against the controller and copies the parameter's normalized
 * value into the control. The three edit callbacks forward a bound control's gesture as beginEdit,
 * then setParamNormalized plus performEdit, then endEdit, and updateControls pulls values back the
 * other way. The binding registers as view listener on each bound control so viewWillDelete can
 * drop it, and the destructor unregisters from those still listed.
 */
#include "vstlayer/vstgui/parameterbinding.h"

#include "vstlayer/vstgui/ccontrol.h"

#include <algorithm>

namespace VSTGUI {

ParameterBinding::ParameterBinding (Steinberg::Vst::EditController* controller)
: controller (controller)
{
}

ParameterBinding::~ParameterBinding ()
{
	for (CControl* control : controls)
		control->unregisterViewListener (this);
}

bool ParameterBinding::bind (CControl* control)
{
	// A negative tag has no parameter ID; rejecting a control already bound keeps one entry and
	// one listener registration per control.
	if (!controller || !control || control->getTag () < 0 || isBound (control))
		return false;
	const auto id = static_cast<Steinberg::Vst::ParamID> (control->getTag ());
	if (!controller->getParameterObject (id))
		return false;
	controls.push_back (control);
	control->registerViewListener (this);
	control->setValueNormalized (static_cast<float> (controller->getParamNormalized (id)));
	control->invalid ();
	return true;
}

bool ParameterBinding::isBound (const CControl* control) const
{
	return std::find (controls.begin (), controls.end (), control) != controls.end ();
}

void ParameterBinding::controlBeginEdit (CControl* control)
{
	// isBound is true only after a successful bind, which required a non-null controller.
	if (isBound (control))
		controller->beginEdit (static_cast<Steinberg::Vst::ParamID> (control->getTag ()));
}

void ParameterBinding::valueChanged (CControl* control)
{
	if (!isBound (control))
		return;
	const auto id = static_cast<Steinberg::Vst::ParamID> (control->getTag ());
	const double value = control->getValueNormalized ();
	// The controller's own value is set first so getParamNormalized, and thus updateControls,
	// already sees the edit; performEdit then reports it to the host.
	controller->setParamNormalized (id, value);
	controller->performEdit (id, value);
}

void ParameterBinding::controlEndEdit (CControl* control)
{
	if (isBound (control))
		controller->endEdit (static_cast<Steinberg::Vst::ParamID> (control->getTag ()));
}

void ParameterBinding::updateControls ()
{
	for (CControl* control : controls)
	{
		if (control->isEditing ())
			continue;
		const auto id = static_cast<Steinberg::Vst::ParamID> (control->getTag ());
		const auto value = static_cast<float> (controller->getParamNormalized (id));
		// Skipping equal values keeps each call from redrawing every control.
		if (value == control->getValueNormalized ())
			continue;
		control->setValueNormalized (value);
		control->invalid ();
	}
}

void ParameterBinding::viewWillDelete (CView* view)
{
	auto it = std::find (controls.begin (), controls.end (), view);
	if (it == controls.end ())
		return;
	(*it)->unregisterViewListener (this);
	controls.erase (it);
}

} // namespace VSTGUI
