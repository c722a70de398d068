#pragma once

#include "vstlayer/vstgui/ccolor.h"
#include "vstlayer/vstgui/ccontrol.h"
#include "vstlayer/vstgui/cstring.h"

namespace VSTGUI {

enum CHoriTxtAlign
{
	kLeftText = 0,
	kCenterText,
	kRightText,
};

/** A line of text over an optional background colour and frame. */
class CTextLabel : public CControl
{
public:
	CTextLabel (const CRect& size, UTF8StringPtr text = nullptr, CBitmap* background = nullptr);

	/** Shows `text` (UTF-8, kept as given) and redraws. */
	virtual void setText (const UTF8String& text);
	const UTF8String& getText () const { return text; }

	void setFontColor (const CColor& color);
	const CColor& getFontColor () const { return fontColor; }
	void setBackColor (const CColor& color);
	const CColor& getBackColor () const { return backColor; }
	void setFrameColor (const CColor& color);
	void setFontSize (CCoord points);
	CCoord getFontSize () const { return fontSize; }
	void setHoriAlign (CHoriTxtAlign align);
	CHoriTxtAlign getHoriAlign () const { return horiAlign; }

	void draw (CDrawContext* context) override;

protected:
	/** For editable labels: a control that reports to `listener`. */
	CTextLabel (const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text,
	            CBitmap* background);

	/** Draws `text` inside the view with the label's font, colour and
	 * alignment. */
	void drawText (CDrawContext* context, const std::string& text);
	/** `text` as cairo takes it: each ill-formed part of the UTF-8 and each
	 * noncharacter (U+FDD0 to U+FDEF, the last two code points of every
	 * plane) becomes U+FFFD. Cairo refuses any other text and then draws
	 * nothing more with the context. */
	static std::string drawableText (const std::string& text);

	UTF8String text;

private:
	CColor fontColor {kBlackCColor};
	CColor backColor {kTransparentCColor};
	CColor frameColor {kTransparentCColor};
	CCoord fontSize {12.0};
	CHoriTxtAlign horiAlign {kCenterText};
};

} // namespace VSTGUI
