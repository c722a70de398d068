/*
 * Turns one description node into a view. createViewForClass reads the rectangle and the "bitmap"
 * attribute first, picks a constructor by the node's exact class name, and then lets a helper
 * apply that class's own attributes. The attributes shared by all views are applied last, and only
 * when a view was made. Numeric items are read against the ranges of uinumbers.h, and colours,
 * bitmaps and fonts are looked up by name in the description.
 */
#include "vstlayer/vstgui/uiviewfactory.h"

#include "vstlayer/vstgui/cbuttons.h"
#include "vstlayer/vstgui/cknob.h"
#include "vstlayer/vstgui/ctextedit.h"
#include "vstlayer/vstgui/cviewcontainer.h"
#include "vstlayer/vstgui/iuidescription.h"

namespace VSTGUI {

static CRect rectFromAttributes (const UIAttributes& attributes)
{
	// An origin may be negative but a size may not; each coordinate is limited to 32767 points.
	CPoint origin, size;
	attributes.getPointAttribute ("origin", origin, kOriginRange);
	attributes.getPointAttribute ("size", size, kSizeRange);
	return CRect (origin, size);
}

static CBitmap* bitmapAttribute (const UIAttributes& attributes, const char* name,
                                 const IUIDescription& description)
{
	// Null when the attribute is absent, without asking the description; otherwise the
	// description's answer for that name is returned as it is.
	const std::string* value = attributes.getAttributeValue (name);
	return value ? description.getBitmap (value->c_str ()) : nullptr;
}

static bool colorAttribute (const UIAttributes& attributes, const char* name,
                            const IUIDescription& description, CColor& color)
{
	const std::string* value = attributes.getAttributeValue (name);
	// False for an absent attribute, without calling the description; otherwise the description's
	// lookup decides the result.
	return value && description.getColor (value->c_str (), color);
}

static void applyControlAttributes (CControl* control, const UIAttributes& attributes)
{
	// One variable serves all three reads. Each setter runs only after its own read succeeds, so a
	// missing item keeps the control's current bound. The range stops at ±FLT_MAX so that the cast
	// to float stays finite.
	double number = 0;
	if (attributes.getDoubleAttribute ("min-value", number, kControlValueRange))
		control->setMin (static_cast<float> (number));
	if (attributes.getDoubleAttribute ("max-value", number, kControlValueRange))
		control->setMax (static_cast<float> (number));
	// Without a valid "default-value" the value starts at the minimum. That minimum is read after
	// "min-value" was applied, so it is either the description's minimum or the control's own.
	if (attributes.getDoubleAttribute ("default-value", number, kControlValueRange))
		control->setValue (static_cast<float> (number));
	else
		control->setValue (control->getMin ());
}

static void applyLabelAttributes (CTextLabel* label, const UIAttributes& attributes,
                                  const IUIDescription& description)
{
	// The title becomes the label text unchanged, an empty title included.
	if (const std::string* title = attributes.getAttributeValue ("title"))
		label->setText (UTF8String (*title));
	CColor color;
	if (colorAttribute (attributes, "font-color", description, color))
		label->setFontColor (color);
	if (colorAttribute (attributes, "back-color", description, color))
		label->setBackColor (color);
	if (colorAttribute (attributes, "frame-color", description, color))
		label->setFrameColor (color);
	// A "transparent" of true overrides any "back-color" set above, because it is applied after
	// it; false or absent leaves that colour.
	bool transparent = false;
	if (attributes.getBooleanAttribute ("transparent", transparent) && transparent)
		label->setBackColor (kTransparentCColor);
	// Words other than left, right and center are ignored, and the label keeps its current
	// alignment.
	if (const std::string* align = attributes.getAttributeValue ("text-alignment"))
	{
		if (*align == "left")
			label->setHoriAlign (kLeftText);
		else if (*align == "right")
			label->setHoriAlign (kRightText);
		else if (*align == "center")
			label->setHoriAlign (kCenterText);
	}
	double fontSize = 0;
	// "font" names a font of the description, and only its size is taken, and only when the
	// description knows that name.
	if (const std::string* font = attributes.getAttributeValue ("font"))
	{
		if (description.getFontSize (font->c_str (), fontSize))
			label->setFontSize (fontSize);
	}
}

static void applyViewAttributes (CView* view, const UIAttributes& attributes,
                          const IUIDescription& description)
{
	// The same flag is reused; each setter runs only when its own attribute parsed, so an absent
	// item leaves the view as built.
	bool flag = true;
	if (attributes.getBooleanAttribute ("mouse-enabled", flag))
		view->setMouseEnabled (flag);
	if (attributes.getBooleanAttribute ("visible", flag))
		view->setVisible (flag);
	// Only containers take "background-color"; for any other view the attribute is ignored.
	if (auto* container = dynamic_cast<CViewContainer*> (view))
	{
		CColor color;
		if (colorAttribute (attributes, "background-color", description, color))
			container->setBackgroundColor (color);
	}
}

CView* createViewForClass (const UINode& node, const IUIDescription& description,
                           IControlListener* listener, int32_t tag)
{
	const UIAttributes& attributes = node.attributes;
	const std::string& className = node.getClassName ();
	// The rectangle and the bitmap are read before the class is known, so every class gets them;
	// the bitmap may be null.
	const CRect rect = rectFromAttributes (attributes);
	CBitmap* bitmap = bitmapAttribute (attributes, "bitmap", description);

	CView* view = nullptr;
	// Class names must match exactly; an unknown name leaves the view null, and then no attributes
	// are applied.
	if (className == "CViewContainer")
	{
		auto* container = new CViewContainer (rect);
		container->setBackground (bitmap);
		view = container;
	}
	else if (className == "CView")
	{
		view = new CView (rect);
		view->setBackground (bitmap);
	}
	else if (className == "COnOffButton")
	{
		auto* button = new COnOffButton (rect, listener, tag, bitmap);
		applyControlAttributes (button, attributes);
		view = button;
	}
	else if (className == "CAnimKnob")
	{
		// Starts at 0; a height accepted from the description is at least one point.
		double frameHeight = 0;
		attributes.getDoubleAttribute ("height-of-one-image", frameHeight, kFrameHeightRange);
		auto* knob = new CAnimKnob (rect, listener, tag, bitmap, frameHeight);
		applyControlAttributes (knob, attributes);
		view = knob;
	}
	else if (className == "CTextLabel" || className == "CTextEdit")
	{
		// A text edit is also a label, so both go through applyLabelAttributes. Only the edit gets
		// the listener and the tag, and neither one has min, max or default values applied.
		CTextLabel* label = className == "CTextEdit" ? new CTextEdit (rect, listener, tag, nullptr, bitmap)
		                                            : new CTextLabel (rect, nullptr, bitmap);
		applyLabelAttributes (label, attributes, description);
		view = label;
	}
	// The shared view attributes come last, after the class-specific ones.
	if (view)
		applyViewAttributes (view, attributes, description);
	return view;
}

} // namespace VSTGUI
