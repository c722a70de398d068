#pragma once

#include "source/controller/vell_controller.h"
#include "source/controller/vell_ui_message_controller.h"
#include "tools/hostkit/host_context.h"
#include "tools/hostkit/recording_peer.h"
#include "tools/hostkit/state_stream.h"

#include "vstlayer/vstgui/cbuttons.h"
#include "vstlayer/vstgui/ctextedit.h"
#include "vstlayer/vstgui/cviewcontainer.h"
#include "vstlayer/vstgui/uiattributes.h"

#include <string>

namespace testing_controller {

using MessageController = MyCompanyName::VellController::UIMessageController;

/**
 * An initialized controller connected to a recording peer, and helpers that
 * build what the editor builds for a "MessageController" node: a container
 * carrying the sub-controller, with a text field and a send button (tag
 * 1000) in its scope. Closing a scope forgets its container, as closing the
 * editor does.
 */
struct ConnectedController
{
	ConnectedController ()
	{
		controller = Steinberg::owned (static_cast<MyCompanyName::VellController*> (
		    static_cast<Steinberg::Vst::IEditController*> (MyCompanyName::VellController::createInstance (nullptr))));
		controller->initialize (context);
		peer.connectTo (controller);
	}
	~ConnectedController ()
	{
		controller->terminate ();
	}

	/** One "MessageController" node as the editor builds it. */
	struct Scope
	{
		VSTGUI::CViewContainer* container = nullptr;
		MessageController* subController = nullptr;
		VSTGUI::CTextEdit* field = nullptr;
		VSTGUI::COnOffButton* sendButton = nullptr;

		/** Adds a view to the scope and lets the sub-controller verify it. */
		template <typename ViewType>
		ViewType* add (ViewType* view)
		{
			container->addView (view);
			subController->verifyView (view, VSTGUI::UIAttributes (), nullptr);
			return view;
		}
		/** The send button's edit ending at `value`. */
		void endSendEdit (float value)
		{
			sendButton->setValue (value);
			subController->controlEndEdit (sendButton);
		}
		/** The user typed `text` and the field lost the focus. */
		void type (const std::string& text)
		{
			field->setText (text);
			subController->viewLostFocus (field);
		}
		void close ()
		{
			if (container)
				container->forget ();
			container = nullptr;
		}
	};

	Scope openScope ()
	{
		Scope scope;
		auto* sub = controller->createSubController ("MessageController", nullptr, nullptr);
		scope.subController = dynamic_cast<MessageController*> (sub);
		scope.container = new VSTGUI::CViewContainer (VSTGUI::CRect (0, 0, 324, 24));
		scope.container->setController (sub);
		scope.field = scope.add (new VSTGUI::CTextEdit (VSTGUI::CRect (0, 0, 232, 24)));
		scope.sendButton = scope.add (new VSTGUI::COnOffButton (VSTGUI::CRect (250, 0, 324, 24), sub, 1000));
		return scope;
	}

	void setMessageText (const std::u16string& text)
	{
		std::copy (text.begin (), text.end (), controller->messageText);
		controller->messageText[text.size ()] = 0;
	}
	std::u16string messageText () const { return controller->messageText; }

	Steinberg::IPtr<hostkit::HostContext> context = Steinberg::owned (new hostkit::HostContext);
	hostkit::RecordingPeer peer;
	Steinberg::IPtr<MyCompanyName::VellController> controller;
};

} // namespace testing_controller
