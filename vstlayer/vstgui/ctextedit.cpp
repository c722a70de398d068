/*
 * Edits a label's text from the keyboard while the view holds the frame's focus. Taking the focus
 * saves the text and opens an edit; keys append, remove or end; losing the focus, however it
 * comes, reports the value and closes the edit. Drawing adds a caret after the text while editing.
 */
#include "vstlayer/vstgui/ctextedit.h"

#include "vstlayer/vstgui/cdrawcontext.h"
#include "vstlayer/vstgui/cframe.h"

namespace VSTGUI {

CTextEdit::CTextEdit (const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text,
                      CBitmap* background)
: CTextLabel (size, listener, tag, text, background)
{
	// The caret drawn below assumes the text starts at the left inset, which this alignment gives.
	setHoriAlign (kLeftText);
}

void CTextEdit::takeFocus ()
{
	// Kept so Escape can put the text back.
	textBeforeEdit = text;
	editingText = true;
	beginEdit ();
	invalid ();
	CTextLabel::takeFocus ();
}

void CTextEdit::looseFocus ()
{
	// Only an open edit is reported, so losing the focus twice sends one valueChanged and one
	// endEdit.
	if (editingText)
	{
		editingText = false;
		invalid ();
		valueChanged ();
		endEdit ();
	}
	CTextLabel::looseFocus ();
}

void CTextEdit::endEditing ()
{
	// Clearing the frame's focus makes the frame call looseFocus, which closes the edit; a view
	// without the focus has nothing to end.
	if (CFrame* frame = getFrame (); frame && frame->getFocusView () == this)
		frame->setFocusView (nullptr);
}

void CTextEdit::draw (CDrawContext* context)
{
	CTextLabel::draw (context);
	if (!editingText)
		return;
	// The caret stands after the last character.
	cairo_t* cr = context->getCairo ();
	cairo_save (cr);
	cairo_select_font_face (cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size (cr, getFontSize ());
	cairo_text_extents_t extents;
	cairo_text_extents (cr, drawableText (text.getString ()).c_str (), &extents);
	// The 4.0 matches the label's left inset, so the caret sits one point past the text's advance.
	const CCoord x = size.left + 4.0 + extents.x_advance + 1.0;
	context->setSourceColor (getFontColor ());
	cairo_set_line_width (cr, 1.0);
	cairo_move_to (cr, x, size.top + 3.0);
	cairo_line_to (cr, x, size.bottom - 3.0);
	cairo_stroke (cr);
	cairo_restore (cr);
}

CMouseEventResult CTextEdit::onMouseDown (CPoint&, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	// The frame gave this view the focus before passing the click on.
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

// Removes the last UTF-8 character: its lead byte and continuation bytes.
static void removeLastCharacter (std::string& str)
{
	while (!str.empty ())
	{
		const auto byte = static_cast<unsigned char> (str.back ());
		str.pop_back ();
		// Continuation bytes (10xxxxxx) are popped and the loop goes on; the first other byte is
		// the lead and ends it, so a two-byte character loses both bytes.
		if ((byte & 0xC0) != 0x80)
			break;
	}
}

static void appendUtf8 (std::string& str, uint32_t c)
{
	// Encodes one code point: 0xE9 becomes 0xC3 0xA9; values from 0x110000 up append nothing.
	if (c < 0x80)
		str += static_cast<char> (c);
	else if (c < 0x800)
	{
		str += static_cast<char> (0xC0 | (c >> 6));
		str += static_cast<char> (0x80 | (c & 0x3F));
	}
	else if (c < 0x10000)
	{
		str += static_cast<char> (0xE0 | (c >> 12));
		str += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
		str += static_cast<char> (0x80 | (c & 0x3F));
	}
	else if (c < 0x110000)
	{
		str += static_cast<char> (0xF0 | (c >> 18));
		str += static_cast<char> (0x80 | ((c >> 12) & 0x3F));
		str += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
		str += static_cast<char> (0x80 | (c & 0x3F));
	}
}

int32_t CTextEdit::onKeyDown (VstKeyCode& keyCode)
{
	// Keys are passed on unless an edit is open.
	if (!editingText)
		return -1;
	switch (keyCode.virt)
	{
		case VKEY_RETURN:
		case VKEY_ENTER:
			endEditing ();
			return 1;
		case VKEY_ESCAPE:
			// The old text is set before the edit ends, so valueChanged reports the restored text.
			setText (textBeforeEdit);
			endEditing ();
			return 1;
		case VKEY_BACK:
		{
			std::string str = text.getString ();
			// On empty text the string stays empty and setText sees no change.
			removeLastCharacter (str);
			setText (UTF8String (std::move (str)));
			return 1;
		}
		default:
			break;
	}
	// Other special keys, control characters, DEL and Control combinations are not typed, so they
	// are passed on.
	if (keyCode.virt != 0 || keyCode.character < 0x20 || keyCode.character == 0x7F ||
	    (keyCode.modifier & MODIFIER_CONTROL))
		return -1;
	std::string str = text.getString ();
	appendUtf8 (str, static_cast<uint32_t> (keyCode.character));
	setText (UTF8String (std::move (str)));
	return 1;
}

} // namespace VSTGUI
