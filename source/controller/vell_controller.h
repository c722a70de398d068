#pragma once

#include "source/processor/parameter_defaults.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "vstlayer/vstgui/vst3editor.h"

#include <vector>

namespace MyCompanyName {

template <typename ControllerType>
class VellUIMessageController;

/** Defaults the controller registers its "Bypass" parameter with. */
extern ParameterDefaults parameterDefaults;

/**
 * The plug-in's edit controller: the unit "Unit1", the parameters "Bypass"
 * (id 0) and "Correction Mode" (id 1), the mirror of the processor state, its
 * own one-byte state, MIDI controllers 67 and 71, and the messages from the
 * processor.
 *
 * Threads: the host's main thread for everything but addRef / release, which
 * may come from any thread. Owned by the host through reference counting.
 */
class VellController : public Steinberg::Vst::EditControllerEx1,
                       public Steinberg::Vst::IMidiMapping,
                       public VSTGUI::VST3EditorDelegate
{
public:
	using UIMessageController = VellUIMessageController<VellController>;

	VellController ();
	~VellController () override;

	/** Factory create function: a new controller as IEditController holding one reference, or null. */
	static Steinberg::FUnknown* createInstance (void* context);

	// IPluginBase
	Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
	Steinberg::tresult PLUGIN_API terminate () override;

	// IEditController
	Steinberg::tresult PLUGIN_API setComponentState (Steinberg::IBStream* state) override;
	/** Reads the controller's one-byte state (the byte order of the message
	 * text) and shows the message text in the editor's fields. kResultOk once
	 * the state is in force, even when a field had no memory to show the text
	 * (that field keeps its own); kResultFalse for a stream without the byte. */
	Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
	Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) override;
	// Host queries answer with result codes for any argument, never with an exception.
	/** Text for a value taken into [0, 1]; kResultFalse for a value that is not
	 * a number or a null buffer. */
	Steinberg::tresult PLUGIN_API getParamStringByValue (Steinberg::Vst::ParamID tag,
	                                                     Steinberg::Vst::ParamValue valueNormalized,
	                                                     Steinberg::Vst::String128 string) override;
	/** "Bypass" takes a number, answered within [0, 1]; "Correction Mode" one of
	 * its entries. kResultFalse for any other text, a null text or a number
	 * that is not a number. */
	Steinberg::tresult PLUGIN_API getParamValueByString (Steinberg::Vst::ParamID tag,
	                                                     Steinberg::Vst::TChar* string,
	                                                     Steinberg::Vst::ParamValue& valueNormalized) override;
	/** A value that is not a number is refused (kResultFalse) and the value in
	 * force stays; any other value outside [0, 1] counts as the nearer end. */
	Steinberg::tresult PLUGIN_API setParamNormalized (Steinberg::Vst::ParamID tag,
	                                                  Steinberg::Vst::ParamValue value) override;
	Steinberg::tresult PLUGIN_API getParameterInfo (Steinberg::int32 paramIndex,
	                                                Steinberg::Vst::ParameterInfo& info) override;
	/** Plain value of the parameter for a normalized value taken into [0, 1]
	 * (not a number: the parameter's default). */
	Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain (Steinberg::Vst::ParamID tag,
	                                                              Steinberg::Vst::ParamValue valueNormalized) override;
	/** Normalized value for a plain value, taken into [0, 1] (not a number: the
	 * parameter's default). */
	Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized (Steinberg::Vst::ParamID tag,
	                                                              Steinberg::Vst::ParamValue plainValue) override;

	// IUnitInfo
	Steinberg::tresult PLUGIN_API getUnitInfo (Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
	/** For "editor": a new editor built from "editor.uidesc", template "view",
	 * holding one reference for the caller; otherwise null. */
	Steinberg::IPlugView* PLUGIN_API createView (Steinberg::FIDString name) override;

	// VST3EditorDelegate
	/** For "MessageController": a new text-field sub-controller, listed in
	 * messageControllers and owned by the editor; otherwise null. */
	VSTGUI::IController* createSubController (VSTGUI::UTF8StringPtr name,
	                                          const VSTGUI::IUIDescription* description,
	                                          VSTGUI::VST3Editor* editor) override;

	// IMidiMapping
	Steinberg::tresult PLUGIN_API getMidiControllerAssignment (Steinberg::int32 busIndex,
	                                                           Steinberg::int16 channel,
	                                                           Steinberg::Vst::CtrlNumber midiControllerNumber,
	                                                           Steinberg::Vst::ParamID& id) override;

	// IConnectionPoint
	/** "Look Ahead" with a float "Value" asks the host for a latency restart;
	 * a "TextMessage"'s text goes to receiveText. Answers as the SDK's
	 * ComponentBase::notify does, without trusting the message (see
	 * TextMessage::notify). */
	Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

	// ComponentBase: every received text goes to standard error as one line.
	Steinberg::tresult receiveText (const char* text) override;

	// FUnknown: one count and one lookup for the whole object.
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override;
	Steinberg::uint32 PLUGIN_API release () override;

	/** The editor's live text-field sub-controllers, in creation order; not owned. */
	std::vector<UIMessageController*> messageControllers;
	/** The text shown in the editor's text fields: at most 127 UTF-16 units, zero-terminated. */
	Steinberg::Vst::String128 messageText;

private:
	void registerUnitAndParameters ();
	/** A restart with kLatencyChanged when `attributes` hold a float "Value" and a handler is set. */
	void requestLatencyRestart (Steinberg::Vst::IAttributeList* attributes);
	/** The parameter's default normalized value; 0.0 for an unknown ID. */
	Steinberg::Vst::ParamValue defaultNormalized (Steinberg::Vst::ParamID tag);
	/** value limited to [0, 1]; the parameter's default for a value that is not a number. */
	Steinberg::Vst::ParamValue boundedNormalized (Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue value);
};

} // namespace MyCompanyName
