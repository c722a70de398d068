#pragma once

#include "vstlayer/vstgui/crect.h"
#include "vstlayer/vstgui/icontroller.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/vsttypes.h"
#include "public.sdk/source/common/pluginview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class COptionMenu;
class UIDescription;
class X11Window;
class ParameterBinding;

/**
 * What an edit controller may add to the editor that VST3Editor builds. The
 * editor finds it by dynamic_cast of its edit controller; all operations are
 * called on the UI thread.
 */
class IVST3EditorDelegate
{
public:
	virtual ~IVST3EditorDelegate () = default;

	/** A view for a node with "custom-view-name"; the caller owns it. */
	virtual CView* createCustomView (UTF8StringPtr name, const UIAttributes& attributes,
	                                 const IUIDescription* description, VST3Editor* editor) = 0;
	/** Called for every view built in the editor's own scope. */
	virtual CView* verifyView (CView* view, const UIAttributes& attributes,
	                           const IUIDescription* description, VST3Editor* editor) = 0;
	/** The parameter under `pos`, for host queries. */
	virtual bool findParameter (const CPoint& pos, Steinberg::Vst::ParamID& paramID,
	                            VST3Editor* editor) = 0;
	/** A parameter ID that the editor must not bind a control to. */
	virtual bool isPrivateParameter (const Steinberg::Vst::ParamID paramID) = 0;
	virtual void didOpen (VST3Editor* editor) = 0;
	virtual void willClose (VST3Editor* editor) = 0;
	virtual COptionMenu* createContextMenu (const CPoint& pos, VST3Editor* editor) = 0;
	/** A sub-controller for a node naming `name`; the editor owns it. */
	virtual IController* createSubController (UTF8StringPtr name,
	                                          const IUIDescription* description,
	                                          VST3Editor* editor) = 0;
	virtual void onZoomChanged (VST3Editor* editor, double newZoom) = 0;
};

/** IVST3EditorDelegate with every operation doing nothing / answering none. */
class VST3EditorDelegate : public IVST3EditorDelegate
{
public:
	CView* createCustomView (UTF8StringPtr, const UIAttributes&, const IUIDescription*,
	                         VST3Editor*) override
	{
		return nullptr;
	}
	CView* verifyView (CView* view, const UIAttributes&, const IUIDescription*, VST3Editor*) override
	{
		return view;
	}
	bool findParameter (const CPoint&, Steinberg::Vst::ParamID&, VST3Editor*) override
	{
		return false;
	}
	bool isPrivateParameter (const Steinberg::Vst::ParamID) override { return false; }
	void didOpen (VST3Editor*) override {}
	void willClose (VST3Editor*) override {}
	COptionMenu* createContextMenu (const CPoint&, VST3Editor*) override { return nullptr; }
	IController* createSubController (UTF8StringPtr, const IUIDescription*, VST3Editor*) override
	{
		return nullptr;
	}
	void onZoomChanged (VST3Editor*, double) override {}
};

/**
 * The plug-in's editor view for Linux (platform type "X11EmbedWindowID"):
 * reads the UI description `xmlFile` when attached, builds the template
 * `templateName`, and shows it in a child window of the host's window, drawn
 * with cairo. Its size is the template's "size" times the content scale
 * factor. Controls whose tag is a parameter ID and that report to the editor
 * are bound to that parameter. Holds a reference on the controller from
 * construction to destruction. Host main thread only; events and timers come
 * from the host's Steinberg::Linux::IRunLoop (from the IPlugFrame).
 */
class VST3Editor : public Steinberg::CPluginView,
                   public Steinberg::IPlugViewContentScaleSupport,
                   public IController
{
public:
	VST3Editor (Steinberg::Vst::EditController* controller, UTF8StringPtr templateName,
	            UTF8StringPtr xmlFile);

	Steinberg::Vst::EditController* getController () const { return controller; }
	IVST3EditorDelegate* getDelegate () const { return delegate; }
	/** The view tree while attached, else null. */
	CFrame* getFrame () const { return frame; }
	/** The description while attached, else null. */
	const IUIDescription* getUIDescription () const;
	double getContentScaleFactor () const { return scaleFactor; }

	// IPlugView
	Steinberg::tresult PLUGIN_API isPlatformTypeSupported (Steinberg::FIDString type) override;
	Steinberg::tresult PLUGIN_API attached (void* parent, Steinberg::FIDString type) override;
	Steinberg::tresult PLUGIN_API removed () override;
	Steinberg::tresult PLUGIN_API getSize (Steinberg::ViewRect* size) override;
	Steinberg::tresult PLUGIN_API onSize (Steinberg::ViewRect* newSize) override;
	Steinberg::tresult PLUGIN_API setFrame (Steinberg::IPlugFrame* frame) override;
	Steinberg::tresult PLUGIN_API canResize () override { return Steinberg::kResultFalse; }
	/** A key the host passes on (a character, or a virtual key code of the
	 * SDK's VirtualKeyCodes); goes to the focus view. */
	Steinberg::tresult PLUGIN_API onKeyDown (Steinberg::char16 key, Steinberg::int16 keyCode,
	                                         Steinberg::int16 modifiers) override;

	// IPlugViewContentScaleSupport
	Steinberg::tresult PLUGIN_API setContentScaleFactor (ScaleFactor factor) override;

	// IController: the editor's own scope
	void valueChanged (CControl* control) override;
	void controlBeginEdit (CControl* control) override;
	void controlEndEdit (CControl* control) override;
	CView* createView (const UIAttributes& attributes, const IUIDescription* description) override;
	CView* verifyView (CView* view, const UIAttributes& attributes,
	                   const IUIDescription* description) override;
	IController* createSubController (UTF8StringPtr name,
	                                  const IUIDescription* description) override;

	OBJ_METHODS (VST3Editor, CPluginView)
	DEFINE_INTERFACES
		DEF_INTERFACE (IPlugViewContentScaleSupport)
	END_DEFINE_INTERFACES (CPluginView)
	REFCOUNT_METHODS (CPluginView)

protected:
	~VST3Editor () override;

private:
	bool open (void* parent);
	void close ();
	void buildViews ();
	Steinberg::ViewRect scaledSize () const;

	Steinberg::Vst::EditController* controller;
	IVST3EditorDelegate* delegate;
	std::string templateName;
	std::string xmlFile;
	CPoint templateSize {0, 0};
	double scaleFactor {1.0};
	std::unique_ptr<UIDescription> description;
	CFrame* frame {nullptr};
	std::unique_ptr<ParameterBinding> binding;
	std::unique_ptr<X11Window> window;
};

} // namespace VSTGUI
