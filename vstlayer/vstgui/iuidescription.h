#pragma once

#include "vstlayer/vstgui/ccolor.h"
#include "vstlayer/vstgui/vstguibase.h"

namespace VSTGUI {

/** What the views and controllers may ask of a parsed UI description. */
class IUIDescription
{
public:
	virtual ~IUIDescription () = default;

	/** The bitmap of that name, loaded on first use; null when the
	 * description has none or it cannot be loaded. Owned by the description. */
	virtual CBitmap* getBitmap (UTF8StringPtr name) const = 0;
	/** A named colour of the description, or a "#rrggbb[aa]" text. */
	virtual bool getColor (UTF8StringPtr name, CColor& color) const = 0;
	/** The size in points of a font of the description, or of one of the
	 * standard fonts ("~ NormalFont", "~ NormalFontSmall", ...). */
	virtual bool getFontSize (UTF8StringPtr name, double& size) const = 0;
	/** The tag registered under `name` in "control-tags", or -1. */
	virtual int32_t getTagForName (UTF8StringPtr name) const = 0;
	/** The name registered for `tag`, or null. */
	virtual UTF8StringPtr lookupControlTagName (int32_t tag) const = 0;
};

} // namespace VSTGUI
