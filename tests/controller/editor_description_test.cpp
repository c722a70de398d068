/*
 * Builds editor views from UI descriptions the way the editor does, then checks the resulting
 * controls, bitmaps and message sub-controllers. The EditorDescription fixture creates a
 * VST3Editor over a ConnectedController and builds the "view" template with that editor as
 * controller. The controller therefore makes the sub-controllers, which stay in its
 * messageControllers list until their views are released. SetUp clears the resource folder so
 * bitmaps can come only from embedded resources. One test compares each embedded PNG byte for byte
 * with its file in the resource directory.
 */
#include "tests/controller/message_controller_fixture.h"

#include "vstlayer/vstgui/cbitmap.h"
#include "vstlayer/vstgui/cknob.h"
#include "vstlayer/vstgui/embedded_resources.h"
#include "vstlayer/vstgui/uidescription.h"
#include "vstlayer/vstgui/vst3editor.h"
#include "vstlayer/vstgui/vstguiinit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_controller {
namespace {

using namespace VSTGUI;

const std::string resourceFolder = QUORVEL_RESOURCE_DIR;

// Depth-first search: a control answers only for itself, a container searches its children in
// order and returns the first match, and any other view yields null.
CControl* findControl (CView* view, int32_t tag)
{
	if (auto* control = dynamic_cast<CControl*> (view))
		return control->getTag () == tag ? control : nullptr;
	if (auto* container = dynamic_cast<CViewContainer*> (view))
		for (CView* child : container->getChildren ())
			if (CControl* found = findControl (child, tag))
				return found;
	return nullptr;
}

// The tests read the scale that getSurface writes back for a request at 4.0; it stays 0 if nothing
// is written.
double largestScale (const CBitmap* bitmap)
{
	double scale = 0;
	bitmap->getSurface (4.0, &scale);
	return scale;
}

// Reads the whole file in binary mode; a missing file yields an empty vector, so the comparison
// fails instead of crashing.
std::vector<unsigned char> fileBytes (const std::string& path)
{
	std::ifstream file (path, std::ios::binary);
	return {std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char> ()};
}

/** Builds a description's template "view" as the editor does: with the
 * editor as the root controller, so its delegate (the controller) makes the
 * sub-controllers. Bitmaps come from the module's embedded resources only. */
class EditorDescription : public testing::Test
{
protected:
	void SetUp () override { VSTGUI::setResourceFolder ({}); }
	void TearDown () override
	{
		// Releases the root view if the test still holds it; tests that release it themselves set
		// root to null so it is not released twice.
		if (root)
			root->forget ();
	}

	void build (UIDescription& description)
	{
		root = description.createView ("view", editorView);
		ASSERT_NE (root, nullptr);
	}

	ConnectedController editor;
	// Declared after editor, so it is built once the controller exists and destroyed before it.
	Steinberg::IPtr<VST3Editor> editorView =
	    Steinberg::owned (new VST3Editor (editor.controller, "view", "editor.uidesc"));
	CView* root = nullptr;
};

TEST_F (EditorDescription, ShippedDescriptionHoldsTheParameterControlsAndTheMessageScope)
{
	UIDescription description (resourceFolder + "/editor.uidesc");
	ASSERT_TRUE (description.parse ()) << description.getError ();
	build (description);

	// The root is 360 by 230, and its background has the same size and holds a 2x scale.
	EXPECT_EQ (root->getViewSize (), CRect (0, 0, 360, 230));
	ASSERT_NE (root->getBackground (), nullptr);
	EXPECT_EQ (root->getBackground ()->getSize (), CPoint (360, 230));
	EXPECT_EQ (largestScale (root->getBackground ()), 2.0);

	// Tag 0 finds the Bypass on/off button and tag 1 finds the three-step Correction Mode knob,
	// matching the parameter ids; both report to the editor as their listener.
	auto* bypass = dynamic_cast<COnOffButton*> (findControl (root, 0));
	ASSERT_NE (bypass, nullptr) << "tag 0 is the Bypass button";
	EXPECT_EQ (bypass->getListener (), editorView.get ());
	ASSERT_NE (bypass->getBackground (), nullptr);
	EXPECT_EQ (bypass->getBackground ()->getSize (), CPoint (80, 40));
	EXPECT_EQ (largestScale (bypass->getBackground ()), 2.0);

	auto* mode = dynamic_cast<CAnimKnob*> (findControl (root, 1));
	ASSERT_NE (mode, nullptr) << "tag 1 is the Correction Mode knob";
	EXPECT_EQ (mode->getListener (), editorView.get ());
	EXPECT_EQ (mode->getNumSteps (), 3);
	ASSERT_NE (mode->getBackground (), nullptr);
	EXPECT_EQ (mode->getBackground ()->getSize (), CPoint (64, 192));
	EXPECT_EQ (largestScale (mode->getBackground ()), 2.0);

	// The description's one MessageController scope yields exactly one sub-controller, which holds
	// its text edit and listens to the control tagged 1000.
	ASSERT_EQ (editor.controller->messageControllers.size (), 1u);
	MessageController* sub = editor.controller->messageControllers.front ();
	EXPECT_NE (sub->textEdit, nullptr);
	CControl* send = findControl (root, 1000);
	ASSERT_NE (send, nullptr);
	EXPECT_EQ (send->getListener (), sub);

	// Releasing the root destroys the sub-controller and empties the list; root is nulled so
	// TearDown does not release it again.
	root->forget ();
	root = nullptr;
	EXPECT_TRUE (editor.controller->messageControllers.empty ());
}

TEST (EmbeddedBitmaps, EveryBitmapIsEmbeddedAsPngWithTheBytesOfItsFile)
{
	for (const char* name : {"BACKGROUND.PNG", "BACKGROUND_2X.PNG", "BYPASS.PNG", "BYPASS_2X.PNG",
	                         "KNOB3.PNG", "KNOB3_2X.PNG"})
	{
		const EmbeddedResource* resource = findEmbeddedResource (name, "PNG");
		ASSERT_NE (resource, nullptr) << name;
		EXPECT_EQ (std::vector<unsigned char> (resource->data, resource->data + resource->size),
		           fileBytes (resourceFolder + "/" + name))
		    << name;
	}
}

TEST_F (EditorDescription, TwoMessageScopesServeTheirOwnFieldsAndShareTheText)
{
	UIDescription description;
	// Two containers each name the MessageController sub-controller and hold their own text edit.
	ASSERT_TRUE (description.parseText (R"({"vstgui-ui-description": {
		"version": "1",
		"control-tags": {"Send": "1000"},
		"templates": {"view": {
			"attributes": {"class": "CViewContainer", "size": "300, 100"},
			"children": {
				"CViewContainer": {
					"attributes": {"origin": "0, 0", "size": "300, 24", "sub-controller": "MessageController"},
					"children": {"CTextEdit": {"attributes": {"size": "200, 24"}}}},
				"CViewContainer": {
					"attributes": {"origin": "0, 50", "size": "300, 24", "sub-controller": "MessageController"},
					"children": {"CTextEdit": {"attributes": {"size": "200, 24"}}}}
			}}}}})"))
	    << description.getError ();
	// Text set before the build appears in the new fields, as checked on the second one.
	editor.setMessageText (u"before");
	build (description);

	const auto& list = editor.controller->messageControllers;
	ASSERT_EQ (list.size (), 2u);
	auto* firstScope = dynamic_cast<CViewContainer*> (dynamic_cast<CViewContainer*> (root)->getView (0));
	ASSERT_NE (firstScope, nullptr);
	EXPECT_EQ (list[0], firstScope->getController ()) << "creation order";
	ASSERT_NE (list[0]->textEdit, nullptr);
	ASSERT_NE (list[1]->textEdit, nullptr);
	EXPECT_NE (list[0]->textEdit, list[1]->textEdit);
	EXPECT_EQ (list[1]->textEdit->getText ().getString (), "before");

	// Losing focus commits the typed text to the shared message text, but the other field keeps
	// its old text, so one scope does not refresh the other.
	list[0]->textEdit->setText ("typed");
	list[0]->textEdit->looseFocus ();
	EXPECT_EQ (editor.messageText (), u"typed");
	EXPECT_EQ (list[1]->textEdit->getText ().getString (), "before");

	root->forget ();
	root = nullptr;
	EXPECT_TRUE (editor.controller->messageControllers.empty ());
}

} // namespace
} // namespace testing_controller
