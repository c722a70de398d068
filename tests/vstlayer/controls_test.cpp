/*
 * Drives VSTGUI controls through a real CFrame by sending it platform mouse and key events, and
 * records each listener callback as a line in a journal, so a test can compare the exact order of
 * begin, value, end and focus events. The fixture creates the frame and releases it with forget;
 * add inserts a view and returns its typed pointer; click, drag, type and press build the events.
 * The tests cover toggling, value clamping, stepping a knob, the edit life of a text field,
 * drawing text that cairo refuses, and removing the view that holds focus.
 */
#include "vstlayer/vstgui/cbitmap.h"
#include "vstlayer/vstgui/cbuttons.h"
#include "vstlayer/vstgui/cdrawcontext.h"
#include "vstlayer/vstgui/cframe.h"
#include "vstlayer/vstgui/cknob.h"
#include "vstlayer/vstgui/ctextedit.h"
#include "vstlayer/vstgui/icontrollistener.h"
#include "vstlayer/vstgui/iviewlistener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace VSTGUI;

using Journal = std::vector<std::string>;

std::string number (float value)
{
	// %g prints the shortest form, so the journal reads "value 0.5" or "value 1" rather than
	// padded decimals.
	char text[32];
	std::snprintf (text, sizeof (text), "%g", value);
	return text;
}

// One object serves both as control listener and as view listener; the value and end lines record
// the normalized value at the moment of the call.
class JournalListener : public IControlListener, public ViewListenerAdapter
{
public:
	void valueChanged (CControl* c) override { journal.push_back ("value " + number (c->getValueNormalized ())); }
	void controlBeginEdit (CControl*) override { journal.push_back ("begin"); }
	void controlEndEdit (CControl* c) override { journal.push_back ("end " + number (c->getValueNormalized ())); }
	void viewLostFocus (CView*) override { journal.push_back ("lost focus"); }
	void viewTookFocus (CView*) override { journal.push_back ("took focus"); }
	Journal journal;
};

// A bitmap of `frames` frames of 10 x 10 points, with nothing drawn.
CBitmap makeFrames (int frames)
{
	// The frames are stacked vertically: a surface 10 wide and 10 × frames tall.
	return CBitmap (cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 10, 10 * frames));
}

class Controls : public testing::Test
{
protected:
	Controls () : frame (new CFrame (CRect (0, 0, 400, 300))) {}
	~Controls () override { frame->forget (); }

	template <typename View>
	View* add (View* view)
	{
		frame->addView (view);
		return view;
	}
	void click (CCoord x, CCoord y)
	{
		frame->platformMouseDown (CPoint (x, y), CButtonState::kLButton);
		frame->platformMouseUp (CPoint (x, y), CButtonState::kLButton);
	}
	void drag (CCoord x, CCoord fromY, CCoord toY)
	{
		frame->platformMouseDown (CPoint (x, fromY), CButtonState::kLButton);
		// The drag moves through the midpoint before the target, so the control sees two separate
		// moves.
		frame->platformMouseMoved (CPoint (x, (fromY + toY) / 2), CButtonState::kLButton);
		frame->platformMouseMoved (CPoint (x, toY), CButtonState::kLButton);
		frame->platformMouseUp (CPoint (x, toY), CButtonState::kLButton);
	}
	void type (const std::u32string& text)
	{
		for (char32_t c : text)
		{
			VstKeyCode key;
			// Each code point goes in `character`, while press sets only `virt`; both rely on
			// VstKeyCode's default values for the other fields.
			key.character = static_cast<int32_t> (c);
			frame->platformKeyDown (key);
		}
	}
	void press (VirtualKey virt)
	{
		VstKeyCode key;
		key.virt = virt;
		frame->platformKeyDown (key);
	}

	CFrame* frame;
	JournalListener listener;
};

TEST_F (Controls, OnOffButtonTogglesInsideOneEdit)
{
	auto* button = add (new COnOffButton (CRect (10, 10, 90, 30), &listener, 0));
	click (20, 20);
	click (20, 20);
	// Each click is its own begin, value, end sequence, and the value toggles to 1 and then back
	// to 0.
	EXPECT_EQ (listener.journal, (Journal {"begin", "value 1", "end 1", "begin", "value 0", "end 0"}));
	listener.journal.clear ();
	button->setValue (1.f);
	button->setValueNormalized (0.f);
	// Setting the value directly calls no listener, but it still marks part of the frame dirty for
	// redrawing.
	EXPECT_TRUE (listener.journal.empty ()) << "setting the value tells nobody";
	EXPECT_FALSE (frame->takeDirtyRect ().isEmpty ());
}

TEST_F (Controls, ValueStaysInItsRange)
{
	CControl* control = add (new CControl (CRect (0, 0, 1, 1)));
	control->setMin (-2.f);
	control->setMax (2.f);
	// With the range −2 to 2, normalized = (value + 2) / 4: 5 clamps to 1, −5 to 0, 0 gives 0.5
	// and 1 gives 0.75; the other way, 0.25 gives −1.
	const std::pair<float, float> cases[] = {{5.f, 1.f}, {-5.f, 0.f}, {0.f, 0.5f}, {1.f, 0.75f}};
	for (auto [value, normalized] : cases)
	{
		control->setValue (value);
		EXPECT_EQ (control->getValueNormalized (), normalized) << value;
	}
	control->setValueNormalized (0.25f);
	EXPECT_EQ (control->getValue (), -1.f);
}

TEST_F (Controls, AnimKnobClickStepsThroughItsFramesAndDragMovesBySteps)
{
	CBitmap frames = makeFrames (3);
	auto* knob = add (new CAnimKnob (CRect (100, 100, 110, 110), &listener, 1, &frames));
	EXPECT_EQ (knob->getNumSteps (), 3);
	click (105, 105);
	click (105, 105);
	click (105, 105);
	// Three frames give the positions 0, 0.5 and 1; each click advances one step, and the one
	// after 1 wraps back to 0.
	EXPECT_EQ (listener.journal, (Journal {"begin", "value 0.5", "end 0.5", "begin", "value 1", "end 1",
	                                       "begin", "value 0", "end 0"}));
	listener.journal.clear ();
	drag (105, 105, 45); // up by 60 points: 0.6 of the range, one step
	EXPECT_EQ (listener.journal, (Journal {"begin", "value 0.5", "end 0.5"}));
	listener.journal.clear ();
	drag (105, 105, 400); // far down: the first position
	EXPECT_EQ (listener.journal, (Journal {"begin", "value 0", "end 0"}));
}

TEST_F (Controls, TextEditTakesTypingUntilReturnOrAClickElsewhere)
{
	// The edit starts with "ab" and tag −1; the same listener is registered for its control events
	// and its view events.
	auto* edit = add (new CTextEdit (CRect (10, 200, 200, 224), &listener, -1, "ab"));
	add (new COnOffButton (CRect (300, 200, 350, 224)));
	edit->registerViewListener (&listener);

	click (20, 210);
	EXPECT_EQ (frame->getFocusView (), edit);
	type (U"c\u00E9");
	// é is stored as its two UTF-8 bytes, C3 A9.
	EXPECT_EQ (edit->getText (), "abc\xC3\xA9");
	press (VKEY_BACK); // removes the two-byte character whole
	type (U"d");
	EXPECT_EQ (edit->getText (), "abcd");
	press (VKEY_RETURN);
	EXPECT_EQ (frame->getFocusView (), nullptr);
	// Taking focus begins the edit; Return commits it with a value of 0, ends it, and then drops
	// the focus.
	EXPECT_EQ (listener.journal, (Journal {"begin", "took focus", "value 0", "end 0", "lost focus"}));

	listener.journal.clear ();
	click (20, 210);
	type (U"x");
	// Clicking another view commits the typed text exactly as Return does, with the same journal.
	click (320, 210); // on another view
	EXPECT_EQ (edit->getText (), "abcdx");
	EXPECT_EQ (listener.journal, (Journal {"begin", "took focus", "value 0", "end 0", "lost focus"}));

	click (20, 210);
	type (U"yz");
	press (VKEY_ESCAPE);
	// Escape restores the text from before the edit and drops the focus, so the typing that
	// follows is ignored.
	EXPECT_EQ (edit->getText (), "abcdx") << "Escape restores the text";
	type (U"ignored without focus");
	EXPECT_EQ (edit->getText (), "abcdx");
	edit->unregisterViewListener (&listener);
}

TEST_F (Controls, TextThatCairoRefusesDoesNotStopTheDrawing)
{
	// A stray continuation byte, a cut two-byte character, an encoded
	// surrogate; the noncharacters U+FDDD and U+10FFFF, which cairo refuses too.
	for (const char* text : {"a\x80z", "ab\xC3", "\xED\xA0\x80", "\xEF\xB7\x9D", "\xF4\x8F\xBF\xBF"})
		add (new CTextLabel (CRect (10, 10, 100, 30), text));
	auto* edit = add (new CTextEdit (CRect (10, 40, 100, 60), nullptr, -1, "t"));
	click (20, 50);
	// The test requires editing to still be active after this key, so the editing text is drawn
	// along with the labels.
	type (std::u32string (1, char32_t (0xD800))); // an unpaired surrogate from the host's key
	ASSERT_TRUE (edit->isEditingText ());

	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 120, 70);
	cairo_t* cr = cairo_create (surface);
	CDrawContext context (cr, 1.0);
	frame->drawRect (&context, CRect (0, 0, 120, 70));
	// A cairo error would put the context into its lasting error state, which would stop
	// everything drawn after it; a success status shows the bad strings were handled before
	// reaching cairo.
	EXPECT_EQ (cairo_status (cr), CAIRO_STATUS_SUCCESS) << cairo_status_to_string (cairo_status (cr));
	cairo_destroy (cr);
	cairo_surface_destroy (surface);
}

TEST_F (Controls, FocusViewThatIsRemovedLosesTheFocusFirst)
{
	auto* edit = add (new CTextEdit (CRect (10, 10, 100, 30), nullptr, -1, "t"));
	edit->registerViewListener (&listener);
	click (20, 20);
	// With false, the frame does not release the view, so the test unregisters and forgets it
	// itself afterwards.
	frame->removeView (edit, false);
	EXPECT_EQ (frame->getFocusView (), nullptr);
	// There is no begin or end here because the edit has no control listener, only the view
	// listener.
	EXPECT_EQ (listener.journal, (Journal {"took focus", "lost focus"}));
	edit->unregisterViewListener (&listener);
	edit->forget ();
}

} // namespace
