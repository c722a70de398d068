/*
 * Checks that the controller creates a view only for the exact name "editor" and a
 * MessageController sub-controller only for the exact name "MessageController", using the
 * ConnectedController fixture. Names that differ in case, spacing or length, empty names and null
 * all get null.
 */
#include "tests/controller/message_controller_fixture.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_controller {
namespace {

TEST (EditorCreation, OnlyTheExactNameEditorGivesAView)
{
	ConnectedController editor;
	Steinberg::IPlugView* view = editor.controller->createView ("editor");
	ASSERT_NE (view, nullptr);
	// The view supports X11 window embedding; the test then releases its single reference.
	EXPECT_EQ (view->isPlatformTypeSupported (Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultTrue);
	view->release ();

	for (const char* name : {"Editor", "editor ", "edit", ""})
		EXPECT_EQ (editor.controller->createView (name), nullptr) << '"' << name << '"';
	EXPECT_EQ (editor.controller->createView (nullptr), nullptr);
}

TEST (EditorCreation, OnlyTheExactNameMessageControllerGivesASubController)
{
	ConnectedController editor;
	for (const char* name : {"messageController", "Message", "MessageController ", ""})
	{
		EXPECT_EQ (editor.controller->createSubController (name, nullptr, nullptr), nullptr) << '"' << name << '"';
		EXPECT_TRUE (editor.controller->messageControllers.empty ()) << '"' << name << '"';
	}
	EXPECT_EQ (editor.controller->createSubController (nullptr, nullptr, nullptr), nullptr);

	VSTGUI::IController* subController = editor.controller->createSubController ("MessageController", nullptr, nullptr);
	ASSERT_NE (subController, nullptr);
	ASSERT_EQ (editor.controller->messageControllers.size (), 1u);
	// A created sub-controller is recorded in messageControllers, and deleting it removes it
	// again, so the list holds only live sub-controllers.
	EXPECT_EQ (editor.controller->messageControllers.front (), dynamic_cast<MessageController*> (subController));
	delete subController;
	EXPECT_TRUE (editor.controller->messageControllers.empty ());
}

} // namespace
} // namespace testing_controller
