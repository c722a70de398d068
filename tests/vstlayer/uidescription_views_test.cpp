/*
 * Checks how UIDescription builds views from a parsed description and hooks them to controllers.
 * The first fixture parses one fixed description and builds its template with a RootController,
 * which hands out a LoggingSubController for the sub-controller name Known. Every verifyView call,
 * sub-controller request and deletion goes into a shared Journal, so the tests can check the order
 * of calls during building and teardown. The second fixture writes a 64 by 192 knob bitmap to a
 * temporary resource folder and builds single views from generated descriptions. It describes each
 * view as text after drawing it once, so an attribute's effect is judged by comparing the views
 * made with and without it.
 */
#include "vstlayer/vstgui/cbuttons.h"
#include "vstlayer/vstgui/cdrawcontext.h"
#include "vstlayer/vstgui/cknob.h"
#include "vstlayer/vstgui/ctextedit.h"
#include "vstlayer/vstgui/cviewcontainer.h"
#include "vstlayer/vstgui/icontroller.h"
#include "vstlayer/vstgui/iviewlistener.h"
#include "vstlayer/vstgui/uidescription.h"
#include "vstlayer/vstgui/vstguiinit.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace VSTGUI;

// Shared record of what the controllers saw, in order.
using Journal = std::vector<std::string>;

// The first matching cast wins, so the order of the checks decides the name of a view that belongs
// to several of these classes.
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
	// Unregisters from the views still alive, so none of them calls back into a deleted
	// controller, then records its own end.
	~LoggingSubController () override
	{
		for (CView* view : views)
			view->unregisterViewListener (this);
		journal.push_back (name + " deleted");
	}
	void valueChanged (CControl*) override {}
	// Listens to every view it verifies, so it hears about each one's deletion.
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
		// Dropping the view here keeps the destructor from touching a view that is already gone.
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
	// Only the name Known gets a sub-controller, numbered sub1, sub2 in the order made; other
	// names get null, and the node stays with the current controller.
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

// Four children: a button tagged Bypass; a container under Known holding an edit and a button
// tagged Send; a container under Unknown; and a container of a class that does not exist, also
// under Known.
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
	// Any parse failure stops the test at set-up and reports the parser's error.
	void SetUp () override { ASSERT_TRUE (description.parseText (kDescription)) << description.getError (); }

	UIDescription description;
	Journal journal;
	RootController root {journal};
};

TEST_F (UIDescriptionViews, SubControllerAnswersForItsNodeAndEverythingBelow)
{
	CView* view = description.createView ("view", &root);
	ASSERT_NE (view, nullptr);
	// Children are verified before their container, and the template's own container comes last.
	// Everything in the Known container goes to sub1, while the Unknown one stays with root. The
	// NoSuchClass node still asks for Known, but its sub2 is deleted without verifying anything
	// and the node is not built.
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
	// Index 1 is the Known container, since the NoSuchClass node was left out.
	auto* scope = dynamic_cast<CViewContainer*> (container->getView (1));
	ASSERT_NE (bypass, nullptr);
	ASSERT_NE (scope, nullptr);
	auto* send = dynamic_cast<CControl*> (scope->getView (1));
	ASSERT_NE (send, nullptr);
	EXPECT_EQ (bypass->getTag (), 0);
	// A control's listener is the controller of its node: root for bypass, and the container's
	// sub-controller for send.
	EXPECT_EQ (bypass->getListener (), &root);
	EXPECT_EQ (send->getTag (), 1000);
	EXPECT_EQ (send->getListener (), scope->getController ());
	EXPECT_EQ (dynamic_cast<CTextEdit*> (scope->getView (0))->getText (), "hi");
	EXPECT_EQ (view->getViewSize (), CRect (0, 0, 360, 230));
	// Origin 220, 0 and size 60, 24 give the rect 220, 0 to 280, 24, relative to its container,
	// which itself sits at 10, 100.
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
	// An unknown template and a null name both build nothing without calling the controller, as
	// the empty journal at the end shows.
	EXPECT_EQ (description.createView ("other", &root), nullptr);
	EXPECT_EQ (description.createView (nullptr, &root), nullptr);
	UIDescription empty;
	EXPECT_FALSE (empty.parseText ("{ not json"));
	EXPECT_EQ (empty.createView ("view", &root), nullptr);
	// A description read from a path that does not exist fails to parse, and its error names the
	// path.
	UIDescription missing ("/nonexistent/editor.uidesc");
	EXPECT_FALSE (missing.parse ());
	EXPECT_NE (missing.getError ().find ("/nonexistent/editor.uidesc"), std::string::npos);
	EXPECT_TRUE (journal.empty ());
}

TEST_F (UIDescriptionViews, ResolvesTagsColorsAndStandardFonts)
{
	// Tag names are matched case by case; an unknown name gives -1, and a tag without a name gives
	// null.
	EXPECT_EQ (description.getTagForName ("Send"), 1000);
	EXPECT_EQ (description.getTagForName ("send"), -1);
	EXPECT_STREQ (description.lookupControlTagName (0), "Bypass");
	EXPECT_EQ (description.lookupControlTagName (5), nullptr);
	CColor color;
	// A color in #RRGGBBAA form is read without any color entry: FF, 80, 00 and 40 give 255, 128,
	// 0 and 64.
	EXPECT_TRUE (description.getColor ("#FF800040", color));
	EXPECT_EQ (color, (CColor {255, 128, 0, 64}));
	EXPECT_FALSE (description.getColor ("nocolor", color));
	double size = 0;
	EXPECT_TRUE (description.getFontSize ("~ NormalFontSmall", size));
	EXPECT_EQ (size, 11.0);
}

// Builds one view of a given class from a description whose numbers may be
// anything, beside a knob bitmap of 3 frames of 64 x 64.
class UIDescriptionNumbers : public testing::Test
{
protected:
	void SetUp () override
	{
		// Each test gets a new temporary folder, set as the resource folder, holding an empty 64
		// by 192 KNOB.PNG of three frames, each 64 high.
		char folderTemplate[] = "/tmp/quorvel-numbers-XXXXXX";
		ASSERT_NE (mkdtemp (folderTemplate), nullptr);
		folder = folderTemplate;
		setResourceFolder (folder);
		cairo_surface_t* knob = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 64, 3 * 64);
		cairo_surface_write_to_png (knob, (folder + "/KNOB.PNG").c_str ());
		cairo_surface_destroy (knob);
	}
	void TearDown () override
	{
		// The file is removed before the folder, since the folder can only be removed when empty;
		// clearing the resource folder keeps it from reaching later tests.
		std::remove ((folder + "/KNOB.PNG").c_str ());
		std::remove (folder.c_str ());
		setResourceFolder ({});
	}

	using Attributes = std::map<std::string, std::string>;

	/** What the view made of `attributes` is, drawn once; empty when no view
	 * was made. */
	static std::string viewMadeOf (const std::string& viewClass, const std::string& sections,
	                               const Attributes& attributes)
	{
		std::string attributeList;
		for (const auto& attribute : attributes)
			attributeList += ", \"" + attribute.first + "\": \"" + attribute.second + "\"";
		UIDescription description;
		// sections goes in before templates and must end in a comma when it is not empty, as tagT
		// and fontF do.
		const std::string json = R"({"vstgui-ui-description": {"version": "1",
			"bitmaps": {"knob": {"path": "KNOB.PNG"}}, )" + sections + R"(
			"templates": {"view": {"attributes": {"class": "CViewContainer", "size": "200, 200"},
				"children": {")" + viewClass + R"(": {"attributes": {"bitmap": "knob")" + attributeList + "}}}}}}}";
		EXPECT_TRUE (description.parseText (json)) << description.getError ();
		// Built with no controller; only the single child view is described.
		CView* root = description.createView ("view", nullptr);
		auto* container = dynamic_cast<CViewContainer*> (root);
		// No child, or more than one, gives an empty text, which the caller treats as no view
		// made.
		if (!container || container->getNbViews () != 1)
		{
			if (root)
				root->forget ();
			return {};
		}
		CView* view = container->getView (0);
		// Drawing once lets invalid geometry reach cairo, and drawOnce then checks the context's
		// status.
		drawOnce (root);
		const std::string result = describe (view);
		root->forget ();
		return result;
	}

	// Two views whose texts are equal are treated as made alike, so the text holds the values
	// these attributes can change: rect, tag, value and range, frames and font size.
	static std::string describe (CView* view)
	{
		std::ostringstream out;
		const CRect rect = view->getViewSize ();
		out << "rect " << rect.left << " " << rect.top << " " << rect.right << " " << rect.bottom;
		if (auto* control = dynamic_cast<CControl*> (view))
		{
			const float normalized = control->getValueNormalized ();
			// Whatever numbers were given, the normalized value must lie within 0 to 1.
			EXPECT_TRUE (normalized >= 0.f && normalized <= 1.f) << normalized;
			out << ", tag " << control->getTag () << ", value " << control->getValue () << " in "
			    << control->getMin () << ".." << control->getMax ();
		}
		if (auto* knob = dynamic_cast<CAnimKnob*> (view))
			out << ", " << knob->getNumSteps () << " frames";
		if (auto* label = dynamic_cast<CTextLabel*> (view))
			out << ", font " << label->getFontSize ();
		return out.str ();
	}

	static void drawOnce (CView* view)
	{
		cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, 200, 200);
		cairo_t* cr = cairo_create (surface);
		CDrawContext context (cr, 1.0);
		view->draw (&context);
		// A failed drawing operation leaves the cairo context in an error state, which this check
		// reports.
		EXPECT_EQ (cairo_status (cr), CAIRO_STATUS_SUCCESS);
		cairo_destroy (cr);
		cairo_surface_destroy (surface);
	}

	std::string folder;
};

// An attribute whose number is not finite or is out of its range is invalid:
// the view is made as if it were absent. A valid one takes effect.
TEST_F (UIDescriptionNumbers, AnInvalidNumberMakesTheViewAsIfTheAttributeWereAbsent)
{
	struct Row
	{
		const char* viewClass;
		const char* sections; // "control-tags" or "fonts" that the attribute names
		Attributes attributes;
		bool valid;
	};
	// T is a valid tag. Big, NaN and Inf name tags whose numbers the reader drops, so naming them
	// must give the same view as naming none.
	const char* const tagT = R"("control-tags": {"T": "5", "Big": "1e10", "NaN": "nan", "Inf": "inf"},)";
	// f is 9 points. tiny and inf hold invalid sizes, so a view using them must match one with no
	// font attribute.
	const char* const fontF = R"("fonts": {"f": {"size": "9"}, "tiny": {"size": "1e-300"}, "inf": {"size": "inf"}},)";
	// For example, origin 5, 6 places the knob at 5, 6, unlike a view made with no origin, so that
	// row is valid. With inf, 6 the view must equal the one made with no origin.
	const Row rows[] = {
	    {"CAnimKnob", "", {{"origin", "5, 6"}}, true},
	    {"CAnimKnob", "", {{"origin", "inf, 6"}}, false},
	    {"CAnimKnob", "", {{"origin", "5, -inf"}}, false},
	    {"CAnimKnob", "", {{"origin", "nan, nan"}}, false},
	    {"CAnimKnob", "", {{"origin", "1e2018, 0"}}, false},
	    {"CAnimKnob", "", {{"origin", "0, -1e300"}}, false},
	    {"CAnimKnob", "", {{"origin", "32768, 0"}}, false},
	    {"CViewContainer", "", {{"origin", "inf, inf"}}, false},
	    {"CAnimKnob", "", {{"size", "32, 32"}}, true},
	    {"CAnimKnob", "", {{"size", "inf, 64"}}, false},
	    {"CAnimKnob", "", {{"size", "64, nan"}}, false},
	    {"CAnimKnob", "", {{"size", "1e2018, 1e2018"}}, false},
	    {"CAnimKnob", "", {{"size", "64, 1e300"}}, false},
	    {"CAnimKnob", "", {{"size", "-64, 64"}}, false},
	    {"COnOffButton", "", {{"size", "1e300, 20"}}, false},
	    {"CTextLabel", "", {{"size", "inf, 20"}}, false},
	    {"CAnimKnob", "", {{"height-of-one-image", "32"}}, true},
	    {"CAnimKnob", "", {{"height-of-one-image", "1e-300"}}, false},
	    {"CAnimKnob", "", {{"height-of-one-image", "0"}}, false},
	    {"CAnimKnob", "", {{"height-of-one-image", "-64"}}, false},
	    {"CAnimKnob", "", {{"height-of-one-image", "nan"}}, false},
	    {"CAnimKnob", "", {{"height-of-one-image", "inf"}}, false},
	    {"CAnimKnob", "", {{"height-of-one-image", "1e2018"}}, false},
	    {"CAnimKnob", "", {{"size", "64, 1e-300"}}, true},
	    {"CAnimKnob", "", {{"min-value", "-3e38"}, {"max-value", "3e38"}, {"default-value", "3e38"}}, true},
	    {"CAnimKnob", "", {{"min-value", "nan"}}, false},
	    {"CAnimKnob", "", {{"min-value", "-inf"}}, false},
	    {"CAnimKnob", "", {{"max-value", "1e39"}}, false},
	    {"COnOffButton", "", {{"default-value", "nan"}}, false},
	    {"COnOffButton", "", {{"default-value", "inf"}}, false},
	    {"COnOffButton", "", {{"default-value", "1e2018"}}, false},
	    {"COnOffButton", tagT, {{"control-tag", "T"}}, true},
	    {"COnOffButton", tagT, {{"control-tag", "Big"}}, false},
	    {"CAnimKnob", tagT, {{"control-tag", "NaN"}}, false},
	    {"CTextEdit", tagT, {{"control-tag", "Inf"}}, false},
	    {"CTextLabel", fontF, {{"font", "f"}}, true},
	    {"CTextLabel", fontF, {{"font", "tiny"}}, false},
	    {"CTextEdit", fontF, {{"font", "inf"}}, false},
	};
	for (const Row& row : rows)
	{
		// Both maps start with origin 10, 10 and size 64, 64. The row's attributes overwrite those
		// keys in given and are erased from absent, so the two maps differ only in the row's
		// attributes.
		Attributes given {{"origin", "10, 10"}, {"size", "64, 64"}};
		Attributes absent = given;
		std::string trace = row.viewClass;
		for (const auto& attribute : row.attributes)
		{
			given[attribute.first] = attribute.second;
			absent.erase (attribute.first);
			trace += " " + attribute.first + ": " + attribute.second;
		}
		SCOPED_TRACE (trace);
		const std::string madeAbsent = viewMadeOf (row.viewClass, row.sections, absent);
		const std::string madeGiven = viewMadeOf (row.viewClass, row.sections, given);
		// The view must be made even without the attribute, or the comparison would prove nothing.
		ASSERT_FALSE (madeAbsent.empty ());
		// A valid attribute must change the description; an invalid one must leave it as if the
		// attribute were absent.
		if (row.valid)
			EXPECT_NE (madeGiven, madeAbsent);
		else
			EXPECT_EQ (madeGiven, madeAbsent);
	}
}

} // namespace
