/*
 * Joins the plug-in's edit controller to a view tree shown in an X11 child window. The constructor
 * parses the description once, only to learn the template size, so getSize can answer before the
 * view is attached. attached runs open, which parses the description again, builds the frame, the
 * parameter binding and the views, creates the window, and then calls didOpen. removed and the
 * destructor run close. While attached, the editor acts as the controller of its own scope:
 * control reports go to the binding, and the views built for the template may be bound to
 * parameters.
 */
#include "vstlayer/vstgui/vst3editor.h"

#include "vstlayer/vstgui/ccontrol.h"
#include "vstlayer/vstgui/cframe.h"
#include "vstlayer/vstgui/diagnostics.h"
#include "vstlayer/vstgui/parameterbinding.h"
#include "vstlayer/vstgui/uidescription.h"
#include "vstlayer/vstgui/x11window.h"

#include "base/source/fstring.h"

#include <cmath>
#include <cstring>

namespace VSTGUI {

using namespace Steinberg;

// The only platform type accepted; strcmp compares it by content.
static const char* const kPlatformType = "X11EmbedWindowID";

// Null names become empty strings. The delegate is null unless the controller itself implements
// IVST3EditorDelegate, and every delegate call below checks for that.
VST3Editor::VST3Editor (Vst::EditController* controller, UTF8StringPtr templateName,
                        UTF8StringPtr xmlFile)
: controller (controller)
, delegate (dynamic_cast<IVST3EditorDelegate*> (controller))
, templateName (templateName ? templateName : "")
, xmlFile (xmlFile ? xmlFile : "")
{
	if (controller)
		controller->addRef ();
	// The size is known before the host attaches the view.
	UIDescription sizing (this->xmlFile);
	// If the file does not parse, templateSize stays 0 by 0 and getSize reports an empty view
	// until open.
	if (sizing.parse ())
		sizing.getTemplateSize (this->templateName.c_str (), templateSize);
	rect = scaledSize ();
}

VST3Editor::~VST3Editor ()
{
	// close returns at once when nothing is attached, so destroying the editor after removed only
	// releases the controller.
	close ();
	if (controller)
		controller->release ();
}

const IUIDescription* VST3Editor::getUIDescription () const
{
	return description.get ();
}

ViewRect VST3Editor::scaledSize () const
{
	// Rounds each side to the nearest pixel. A 400 by 300 template at factor 1.5 gives 600 by 450;
	// 401 at 1.25 gives 501.25, which rounds to 501.
	return ViewRect (0, 0, static_cast<int32> (std::lround (templateSize.x * scaleFactor)),
	                 static_cast<int32> (std::lround (templateSize.y * scaleFactor)));
}

tresult PLUGIN_API VST3Editor::isPlatformTypeSupported (FIDString type)
{
	// A null type is answered false.
	return type && std::strcmp (type, kPlatformType) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::attached (void* parent, FIDString type)
{
	// Refuses a null parent, any other platform type, or a second attach while a frame exists.
	if (!parent || isPlatformTypeSupported (type) != kResultTrue || frame)
		return kResultFalse;
	if (!open (parent))
		return kResultFalse;
	systemWindow = parent;
	return kResultOk;
}

tresult PLUGIN_API VST3Editor::removed ()
{
	if (!frame)
		return kResultFalse;
	close ();
	systemWindow = nullptr;
	return kResultOk;
}

tresult PLUGIN_API VST3Editor::getSize (ViewRect* size)
{
	if (!size)
		return kInvalidArgument;
	*size = scaledSize ();
	return kResultOk;
}

tresult PLUGIN_API VST3Editor::onSize (ViewRect* newSize)
{
	if (!newSize)
		return kInvalidArgument;
	// The host's size is stored in rect only; the window is not resized, and canResize answers
	// false.
	rect = *newSize;
	return kResultOk;
}

tresult PLUGIN_API VST3Editor::onKeyDown (char16 key, int16 keyCode, int16 modifiers)
{
	if (!frame)
		return kResultFalse;
	// The SDK's virtual key codes and modifier bits have the values of
	// VirtualKey and KeyModifier.
	VstKeyCode code;
	// With a virtual key code the character is cleared, so each press is either a character or a
	// VirtualKey. The casts keep only the low byte of the key code and of the modifiers, and only
	// a return of 1 from platformKeyDown counts as handled.
	code.character = keyCode ? 0 : static_cast<char16_t> (key);
	code.virt = static_cast<unsigned char> (keyCode);
	code.modifier = static_cast<unsigned char> (modifiers);
	return frame->platformKeyDown (code) == 1 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::setFrame (IPlugFrame* newFrame)
{
	plugFrame = newFrame;
	return kResultTrue;
}

tresult PLUGIN_API VST3Editor::setContentScaleFactor (ScaleFactor factor)
{
	// Rejects zero, negatives, NaN (which fails the comparison) and infinity, and an unchanged
	// factor returns before anything is resized. Otherwise the window is rescaled first, the host
	// is then asked for the new pixel size (factor 2 on 400 by 300 gives 800 by 600), and the
	// delegate hears the zoom last.
	if (!(factor > 0.f) || !std::isfinite (factor))
		return kInvalidArgument;
	if (scaleFactor == factor)
		return kResultTrue;
	scaleFactor = factor;
	ViewRect newSize = scaledSize ();
	rect = newSize;
	if (window && frame)
		window->setSize (frame->getViewSize ().getSize (), scaleFactor);
	if (plugFrame)
		plugFrame->resizeView (this, &newSize);
	if (delegate)
		delegate->onZoomChanged (this, scaleFactor);
	return kResultTrue;
}

bool VST3Editor::open (void* parent)
{
	// A fresh description on every open. A failed parse or a missing template is only reported,
	// and the editor opens with whatever createView makes, possibly nothing.
	description = std::make_unique<UIDescription> (xmlFile);
	if (!description->parse ())
		debugMessage ("the editor opens empty: %s", description->getError ().c_str ());
	else if (!description->findTemplate (templateName.c_str ()))
		debugMessage ("the editor opens empty: no template \"%s\" in \"%s\"", templateName.c_str (),
		              xmlFile.c_str ());
	description->getTemplateSize (templateName.c_str (), templateSize);
	rect = scaledSize ();

	// The frame is sized in points; the window applies scaleFactor when it draws.
	frame = new CFrame (CRect (CPoint (0, 0), templateSize));
	binding = std::make_unique<ParameterBinding> (controller);
	// The binding must exist before buildViews, because verifyView binds controls to it while the
	// tree is built.
	buildViews ();

	IPtr<Linux::IRunLoop> runLoop;
	// Without an IPlugFrame, or when it lacks IRunLoop, runLoop stays null, X11Window::create
	// fails, and so open fails.
	if (plugFrame)
		runLoop = FUnknownPtr<Linux::IRunLoop> (plugFrame);
	window = X11Window::create (reinterpret_cast<unsigned long> (parent), frame, scaleFactor,
	                            runLoop, [this] () { binding->updateControls (); });
	if (!window)
	{
		// Undoes the description, frame and binding made above.
		close ();
		return false;
	}
	if (delegate)
		delegate->didOpen (this);
	return true;
}

void VST3Editor::buildViews ()
{
	// Passing this editor as controller means createView, verifyView and createSubController below
	// are consulted during the build; a null view leaves the frame empty.
	CView* view = description->createView (templateName.c_str (), this);
	if (!view)
		return;
	// The template's root view fills the frame, and its background colour is
	// the frame's: the window shows it wherever a host stretches it beyond
	// the template.
	view->setViewSize (CRect (CPoint (0, 0), view->getViewSize ().getSize ()), false);
	auto* container = dynamic_cast<CViewContainer*> (view);
	// A fully transparent container background keeps the frame's own colour.
	if (container && container->getBackgroundColor ().alpha != 0)
		frame->setBackgroundColor (container->getBackgroundColor ());
	frame->addView (view);
}

void VST3Editor::close ()
{
	if (!frame)
		return;
	// willClose is called only when the window exists, matching didOpen, which open calls only
	// after the window is created.
	if (delegate && window)
		delegate->willClose (this);
	// The window drops the frame first, so its event and timer handlers stop touching it before
	// the frame is released.
	if (window)
		window->setFrame (nullptr);
	binding.reset ();
	frame->forget ();
	frame = nullptr;
	window.reset ();
	description.reset ();
}

void VST3Editor::valueChanged (CControl* control)
{
	// Reports that arrive while no binding exists are dropped.
	if (binding)
		binding->valueChanged (control);
}

void VST3Editor::controlBeginEdit (CControl* control)
{
	if (binding)
		binding->controlBeginEdit (control);
}

void VST3Editor::controlEndEdit (CControl* control)
{
	if (binding)
		binding->controlEndEdit (control);
}

CView* VST3Editor::createView (const UIAttributes& attributes, const IUIDescription* desc)
{
	// Only nodes with "custom-view-name" go to the delegate; in every other case the answer is
	// null.
	const std::string* name = attributes.getAttributeValue ("custom-view-name");
	if (!delegate || !name)
		return nullptr;
	return delegate->createCustomView (name->c_str (), attributes, desc, this);
}

CView* VST3Editor::verifyView (CView* view, const UIAttributes& attributes, const IUIDescription* desc)
{
	// The delegate may replace the view, and binding looks only at the view it returns.
	if (delegate)
		view = delegate->verifyView (view, attributes, desc, this);
	auto* control = dynamic_cast<CControl*> (view);
	// A control is bound only if it reports to this editor and has a non-negative tag. The tag
	// serves as the parameter ID, which the delegate may mark as private; without a delegate,
	// every such control is bound.
	if (control && control->getListener () == this && binding && control->getTag () >= 0)
	{
		const auto id = static_cast<Vst::ParamID> (control->getTag ());
		if (!delegate || !delegate->isPrivateParameter (id))
			binding->bind (control);
	}
	return view;
}

IController* VST3Editor::createSubController (UTF8StringPtr name, const IUIDescription* desc)
{
	return delegate ? delegate->createSubController (name, desc, this) : nullptr;
}

} // namespace VSTGUI
