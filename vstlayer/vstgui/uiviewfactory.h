#pragma once

#include "vstlayer/vstgui/uinode.h"
#include "vstlayer/vstgui/vstguibase.h"

namespace VSTGUI {

/**
 * Makes the view for one description node by its class name ("CView",
 * "CViewContainer", "COnOffButton", "CAnimKnob", "CTextLabel", "CTextEdit")
 * and applies its attributes (origin, size, bitmap, colours, texts, value
 * range, tag). `listener` is whom a control reports to; `tag` its resolved
 * control tag (-1 for none). Returns the view with one reference owned by the
 * caller, or null for an unknown class.
 */
CView* createViewForClass (const UINode& node, const IUIDescription& description,
                           IControlListener* listener, int32_t tag);

} // namespace VSTGUI
