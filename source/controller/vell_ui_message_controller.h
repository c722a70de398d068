#pragma once

#include "vstlayer/vst/string_convert.h"
#include "vstlayer/vst/text_messages.h"
#include "vstlayer/vstgui/ccontrol.h"
#include "vstlayer/vstgui/cstring.h"
#include "vstlayer/vstgui/ctextedit.h"
#include "vstlayer/vstgui/icontroller.h"
#include "vstlayer/vstgui/iviewlistener.h"

#include "base/source/fstring.h"
#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>

namespace MyCompanyName {

/**
 * The editor's sub-controller for the name "MessageController": ties one text
 * field in its scope to the controller's `messageText` and turns the control
 * with tag 1000 into a send button that sends the field's text and the
 * "BinaryMessage" to the processor.
 *
 * Made by the controller's createSubController, which lists it in the
 * controller's `messageControllers`; owned and destroyed by the editor with
 * the view that carries it, and leaves the list on destruction. The controller
 * outlives it (the editor holds a reference on the controller). Main thread
 * only. Text that is not well formed never makes an operation fail: the
 * conversions replace each ill-formed part with U+FFFD (see StringConvert),
 * the field's text being sent as TextMessage::send sends it. Running out
 * of memory never throws out of it either: what could not be done is left
 * as it was.
 */
template <typename ControllerType>
class VellUIMessageController : public VSTGUI::IController, public VSTGUI::ViewListenerAdapter
{
public:
	/** Tag of the send button in the description. */
	static constexpr int32_t sendButtonTag = 1000;
	/** Units of `messageText` a field's text may fill; a zero unit follows. */
	static constexpr Steinberg::int32 maxMessageUnits = 127;
	/** Size of the "MyData" block of the "BinaryMessage". */
	static constexpr Steinberg::uint32 binaryMessageSize = 100;

	explicit VellUIMessageController (ControllerType* controller) : controller (controller) {}

	~VellUIMessageController () override
	{
		forgetTextEdit ();
		auto& list = controller->messageControllers;
		auto entry = std::find (list.begin (), list.end (), this);
		if (entry != list.end ())
			list.erase (entry);
	}

	// IControlListener
	void valueChanged (VSTGUI::CControl*) override {}
	void controlBeginEdit (VSTGUI::CControl*) override {}

	/** The send button: an edit of tag 1000 that ends above 0.5 sends the
	 * field's text and the "BinaryMessage", and puts the button back to 0. */
	void controlEndEdit (VSTGUI::CControl* control) override
	{
		if (!control || control->getTag () != sendButtonTag)
			return;
		if (!(control->getValueNormalized () > 0.5f))
			return;
		if (textEdit)
			Steinberg::Vst::TextMessage::send (*controller, textEdit->getText ().data ());
		control->setValue (0.f);
		control->invalid ();
		sendBinaryMessage ();
	}

	// IController
	/** Takes a text field in its scope as the one it serves and shows the
	 * message text in it; any view passes through unchanged. Without memory
	 * to listen to the field, the field served before stays served. */
	VSTGUI::CView* verifyView (VSTGUI::CView* view, const VSTGUI::UIAttributes&,
	                           const VSTGUI::IUIDescription*) override
	{
		auto* field = dynamic_cast<VSTGUI::CTextEdit*> (view);
		if (!field)
			return view;
		if (field != textEdit)
		{
			try
			{
				field->registerViewListener (this);
			}
			catch (const std::bad_alloc&)
			{
				return view;
			}
			forgetTextEdit ();
			textEdit = field;
		}
		showMessageText ();
		return view;
	}

	// IViewListener
	/** The served field's text becomes the message text: at most its first
	 * 127 UTF-16 units, then a zero unit. The limit counts units: a surrogate
	 * pair that straddles it keeps only its first unit, which the fields then
	 * show as U+FFFD. Without memory for it, the message text stays. */
	void viewLostFocus (VSTGUI::CView* view) override
	{
		if (!textEdit || view != textEdit)
			return;
		try
		{
			const std::u16string text = Steinberg::Vst::StringConvert::convert (textEdit->getText ().getString ());
			Steinberg::String (text.c_str ()).copyTo16 (controller->messageText, 0, maxMessageUnits);
		}
		catch (const std::bad_alloc&)
		{
		}
	}

	void viewWillDelete (VSTGUI::CView* view) override
	{
		if (textEdit && view == textEdit)
			forgetTextEdit ();
	}

	/** Shows the controller's message text in the served field, if any. Text
	 * that is not well-formed UTF-16 shows each unpaired surrogate as U+FFFD.
	 * Without memory for it, the field keeps the text it shows. */
	void showMessageText ()
	{
		if (!textEdit)
			return;
		try
		{
			textEdit->setText (VSTGUI::UTF8String (Steinberg::Vst::StringConvert::convert (controller->messageText)));
		}
		catch (const std::bad_alloc&)
		{
		}
	}

	/** The controller that made it; not owned, no reference held. */
	ControllerType* const controller;
	/** The text field it serves, or null; not owned. */
	VSTGUI::CTextEdit* textEdit = nullptr;

private:
	void forgetTextEdit ()
	{
		if (textEdit)
			textEdit->unregisterViewListener (this);
		textEdit = nullptr;
	}

	void sendBinaryMessage ()
	{
		Steinberg::Vst::IMessage* message = controller->allocateMessage ();
		if (!message)
			return;
		message->setMessageID ("BinaryMessage");
		std::array<uint8_t, binaryMessageSize> data;
		for (size_t i = 0; i < data.size (); ++i)
			data[i] = static_cast<uint8_t> (i);
		if (Steinberg::Vst::IAttributeList* attributes = message->getAttributes ())
			attributes->setBinary ("MyData", data.data (), binaryMessageSize);
		controller->sendMessage (message);
		message->release ();
	}
};

} // namespace MyCompanyName
