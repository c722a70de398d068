/*
 * Draws a single line of text over an optional fill, bitmap and outline, redrawing whenever a
 * setter changes something. Text passes through drawableText before cairo sees it, so characters
 * cairo would reject are replaced. drawText places the line by the label's alignment and centres
 * its baseline vertically inside the view.
 */
#include "vstlayer/vstgui/ctextlabel.h"

#include "vstlayer/vstgui/cbitmap.h"
#include "vstlayer/vstgui/cdrawcontext.h"
#include "vstlayer/vst/string_convert.h"

namespace VSTGUI {

static const CCoord kTextInset = 4.0;

// A plain label reports to no listener and has tag -1.
CTextLabel::CTextLabel (const CRect& size, UTF8StringPtr text, CBitmap* background)
: CTextLabel (size, nullptr, -1, text, background)
{
}

CTextLabel::CTextLabel (const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text,
                        CBitmap* background)
: CControl (size, listener, tag, background), text (text)
{
}

void CTextLabel::setText (const UTF8String& newText)
{
	// Equal text triggers no redraw.
	if (newText == text)
		return;
	text = newText;
	invalid ();
}

void CTextLabel::setFontColor (const CColor& color)
{
	fontColor = color;
	invalid ();
}

void CTextLabel::setBackColor (const CColor& color)
{
	backColor = color;
	invalid ();
}

void CTextLabel::setFrameColor (const CColor& color)
{
	frameColor = color;
	invalid ();
}

void CTextLabel::setFontSize (CCoord points)
{
	// Sizes of zero or less are ignored, the old size stays.
	if (points > 0)
		fontSize = points;
	invalid ();
}

void CTextLabel::setHoriAlign (CHoriTxtAlign align)
{
	horiAlign = align;
	invalid ();
}

void CTextLabel::draw (CDrawContext* context)
{
	// Fill, bitmap, outline, then text, each over the last; a colour with alpha 0 is skipped.
	if (backColor.alpha)
		context->fillRect (size, backColor);
	if (CBitmap* bitmap = getBackground ())
		bitmap->draw (context, size);
	if (frameColor.alpha)
		context->frameRect (size, frameColor);
	drawText (context, text.getString ());
}

static bool isNoncharacter (char32_t c)
{
	// The second test matches the last two code points of each plane, such as U+FFFE and U+1FFFF.
	return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

std::string CTextLabel::drawableText (const std::string& text)
{
	std::u16string units;
	// A failed conversion starts the result as not drawable, so the rebuilt text is returned.
	bool drawable = Steinberg::Vst::StringConvert::convert (text, units);
	std::u16string shown;
	for (size_t i = 0; i < units.size (); ++i)
	{
		const char16_t unit = units[i];
		const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size ();
		// A high surrogate followed by another unit is combined: D800 then DC00 gives 0x10000.
		const char32_t c = pair ? 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00) : unit;
		if (isNoncharacter (c))
		{
			shown += u'\uFFFD';
			drawable = false;
		}
		else
		{
			shown += unit;
			if (pair)
				shown += units[i + 1];
		}
		if (pair)
			++i;
	}
	// When nothing was replaced and conversion succeeded, the original bytes are returned
	// unchanged.
	return drawable ? text : Steinberg::Vst::StringConvert::convert (shown.c_str ());
}

void CTextLabel::drawText (CDrawContext* context, const std::string& text)
{
	const std::string str = drawableText (text);
	cairo_t* cr = context->getCairo ();
	cairo_save (cr);
	cairo_rectangle (cr, size.left, size.top, size.getWidth (), size.getHeight ());
	// The clip keeps long text inside the view; save and restore keep the clip and font from
	// reaching later drawing.
	cairo_clip (cr);
	cairo_select_font_face (cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size (cr, fontSize);
	cairo_font_extents_t font;
	cairo_font_extents (cr, &font);
	cairo_text_extents_t extents;
	cairo_text_extents (cr, str.c_str (), &extents);
	CCoord x = size.left + kTextInset;
	if (horiAlign == kCenterText)
		x = size.left + (size.getWidth () - extents.x_advance) / 2;
	else if (horiAlign == kRightText)
		x = size.right - kTextInset - extents.x_advance;
	// Centres the line between ascent and descent: top 0, height 20, ascent 10 and descent 2 put
	// the baseline at 14.
	const CCoord y = size.top + (size.getHeight () + font.ascent - font.descent) / 2;
	context->setSourceColor (fontColor);
	cairo_move_to (cr, x, y);
	cairo_show_text (cr, str.c_str ());
	cairo_restore (cr);
}

} // namespace VSTGUI
