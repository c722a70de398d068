#pragma once

#include "vstlayer/vstgui/ctextlabel.h"

namespace VSTGUI {

/**
 * An editable line of text. A click gives it the keyboard focus; typed
 * characters are appended, Backspace removes the last character, Return or
 * Enter ends editing and Escape ends it restoring the text shown when the
 * edit began; a click elsewhere ends it too. Ending an edit takes the focus
 * away (listeners hear viewLostFocus) and tells the control listener
 * (valueChanged, controlEndEdit).
 */
class CTextEdit : public CTextLabel
{
public:
	CTextEdit (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	           UTF8StringPtr text = nullptr, CBitmap* background = nullptr);

	bool wantsFocus () const override { return true; }
	bool isEditingText () const { return editingText; }
	void takeFocus () override;
	void looseFocus () override;

	void draw (CDrawContext* context) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	int32_t onKeyDown (VstKeyCode& keyCode) override;

private:
	void endEditing ();

	UTF8String textBeforeEdit;
	bool editingText {false};
};

} // namespace VSTGUI
