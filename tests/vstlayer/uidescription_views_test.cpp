#include "vstlayer/vstgui/cbuttons.h"
#include "vstlayer/vstgui/cknob.h"
#include "vstlayer/vstgui/ctextedit.h"
#include "vstlayer/vstgui/cviewcontainer.h"
#include "vstlayer/vstgui/icontroller.h"
#include "vstlayer/vstgui/iviewlistener.h"
#include "vstlayer/vstgui/uidescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace VSTGUI;

// Shared record of what the controllers saw, in order.
using Journal = std::vector<std::string>;

std::string nameOf (CView* view)
{
	if (dynamic_cast<CTextEdit*> (view))
		return "CTextEdit";
	if (dynamic_cast<COnOffButton*> (view))
		return "COnOffButton";
	if (dynamic_cast<CAnimKnob*> (view))
		return "CAnimKnob";
	if (dynamic_cast<CViewContainer*> (view))
		return "CViewContainer";
	return "CView";
}

// A sub-controller that logs its verifyView calls and its end, and listens
// to the views it verified.
class LoggingSubController : public IController, public ViewListenerAdapter
{
public:
	LoggingSubController (std::string name, Journal& journal) : name (std::move (name)), journal (journal) {}
	~LoggingSubController () override
	{
		for (CView* view : views)
			view->unregisterViewListener (this);
		journal.push_back (name + " deleted");
	}
	void valueChanged (CControl*) override {}
	CView* verifyView (CView* view, const UIAttributes&, const IUIDescription*) override
	{
		journal.push_back (name + " verifies " + nameOf (view));
		view->registerViewListener (this);
		views.push_back (view);
		return view;
	}
	void viewWillDelete (CView* view) override
	{
		journal.push_back (name + " hears deletion of " + nameOf (view));
		view->unregisterViewListener (this);
		views.erase (std::find (views.begin (), views.end (), view));
	}

	std::string name;
	Journal& journal;
	std::vector<CView*> views;
};

// The editor's part: makes sub-controllers for the names it knows.
class RootController : public IController
{
public:
	explicit RootController (Journal& journal) : journal (journal) {}
	void valueChanged (CControl*) override {}
	CView* verifyView (CView* view, const UIAttributes&, const IUIDescription*) override
	{
		journal.push_back ("root verifies " + nameOf (view));
		return view;
	}
	IController* createSubController (UTF8StringPtr name, const IUIDescription*) override
	{
		journal.push_back (std::string ("root asked for ") + name);
		if (std::string (name) != "Known")
			return nullptr;
		return new LoggingSubController ("sub" + std::to_string (++made), journal);
	}
	Journal& journal;
	int made {0};
};

const char* const kDescription = R"({"vstgui-ui-description": {
	"version": "1",
	"control-tags": {"Bypass": "0", "Send": "1000"},
	"templates": {"view": {
		"attributes": {"class": "CViewContainer", "size": "360, 230"},
		"children": {
			"COnOffButton": {"attributes": {"origin": "10, 10", "size": "80, 20", "control-tag": "Bypass"}},
			"CViewContainer": {
				"attributes": {"origin": "10, 100", "size": "300, 24", "sub-controller": "Known"},
				"children": {
					"CTextEdit": {"attributes": {"origin": "0, 0", "size": "200, 24", "title": "hi"}},
					"COnOffButton": {"attributes": {"origin": "220, 0", "size": "60, 24", "control-tag": "Send"}}
				}},
			"CViewContainer": {
				"attributes": {"origin": "10, 150", "size": "300, 24", "sub-controller": "Unknown"},
				"children": {"CTextEdit": {"attributes": {"size": "200, 24"}}}},
			"CViewContainer": {
				"attributes": {"class": "NoSuchClass", "sub-controller": "Known"},
				"children": {"CTextEdit": {"attributes": {"size": "200, 24"}}}}
		}}}}})";

class UIDescriptionViews : public testing::Test
{
protected:
	void SetUp () override { ASSERT_TRUE (description.parseText (kDescription)) << description.getError (); }

	UIDescription description;
	Journal journal;
	RootController root {journal};
};

TEST_F (UIDescriptionViews, SubControllerAnswersForItsNodeAndEverythingBelow)
{
	CView* view = description.createView ("view", &root);
	ASSERT_NE (view, nullptr);
	EXPECT_EQ (journal, (Journal {
	                        "root verifies COnOffButton",
	                        "root asked for Known",
	                        "sub1 verifies CTextEdit",
	                        "sub1 verifies COnOffButton",
	                        "sub1 verifies CViewContainer",
	                        "root asked for Unknown",
	                        "root verifies CTextEdit",
	                        "root verifies CViewContainer",
	                        "root asked for Known",
	                        "sub2 deleted",
	                        "root verifies CViewContainer",
	                    }));

	auto* container = dynamic_cast<CViewContainer*> (view);
	ASSERT_NE (container, nullptr);
	ASSERT_EQ (container->getNbViews (), 3u) << "the node of an unknown class is left out";
	auto* bypass = dynamic_cast<CControl*> (container->getView (0));
	auto* scope = dynamic_cast<CViewContainer*> (container->getView (1));
	ASSERT_NE (bypass, nullptr);
	ASSERT_NE (scope, nullptr);
	auto* send = dynamic_cast<CControl*> (scope->getView (1));
	ASSERT_NE (send, nullptr);
	EXPECT_EQ (bypass->getTag (), 0);
	EXPECT_EQ (bypass->getListener (), &root);
	EXPECT_EQ (send->getTag (), 1000);
	EXPECT_EQ (send->getListener (), scope->getController ());
	EXPECT_EQ (dynamic_cast<CTextEdit*> (scope->getView (0))->getText (), "hi");
	EXPECT_EQ (view->getViewSize (), CRect (0, 0, 360, 230));
	EXPECT_EQ (send->getViewSize (), CRect (220, 0, 280, 24));

	journal.clear ();
	view->forget ();
	// The sub-controller hears its views go, its container's last, and goes
	// after them.
	EXPECT_EQ (journal, (Journal {
	                        "sub1 hears deletion of COnOffButton",
	                        "sub1 hears deletion of CTextEdit",
	                        "sub1 hears deletion of CViewContainer",
	                        "sub1 deleted",
	                    }));
}

TEST_F (UIDescriptionViews, UnknownTemplateOrNoDescriptionBuildsNothing)
{
	EXPECT_EQ (description.createView ("other", &root), nullptr);
	EXPECT_EQ (description.createView (nullptr, &root), nullptr);
	UIDescription empty;
	EXPECT_FALSE (empty.parseText ("{ not json"));
	EXPECT_EQ (empty.createView ("view", &root), nullptr);
	UIDescription missing ("/nonexistent/editor.uidesc");
	EXPECT_FALSE (missing.parse ());
	EXPECT_NE (missing.getError ().find ("/nonexistent/editor.uidesc"), std::string::npos);
	EXPECT_TRUE (journal.empty ());
}

TEST_F (UIDescriptionViews, ResolvesTagsColorsAndStandardFonts)
{
	EXPECT_EQ (description.getTagForName ("Send"), 1000);
	EXPECT_EQ (description.getTagForName ("send"), -1);
	EXPECT_STREQ (description.lookupControlTagName (0), "Bypass");
	EXPECT_EQ (description.lookupControlTagName (5), nullptr);
	CColor color;
	EXPECT_TRUE (description.getColor ("#FF800040", color));
	EXPECT_EQ (color, (CColor {255, 128, 0, 64}));
	EXPECT_FALSE (description.getColor ("nocolor", color));
	double size = 0;
	EXPECT_TRUE (description.getFontSize ("~ NormalFontSmall", size));
	EXPECT_EQ (size, 11.0);
}

} // namespace
