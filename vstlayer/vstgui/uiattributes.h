#pragma once

#include "vstlayer/vstgui/crect.h"
#include "vstlayer/vstgui/uinumbers.h"

#include <map>
#include <string>

namespace VSTGUI {

/** The attributes of one node of a UI description: name -> text value. */
class UIAttributes
{
public:
	void setAttribute (const std::string& name, const std::string& value);
	bool hasAttribute (const std::string& name) const;
	/** The value, or null when the attribute is absent. */
	const std::string* getAttributeValue (const std::string& name) const;

	/** "x, y" into `point`; false (point unchanged) when absent, malformed,
	 * or when either number is outside `range` (see NumberRange). */
	bool getPointAttribute (const std::string& name, CPoint& point, const NumberRange& range) const;
	/** One number; false (value unchanged) when absent, malformed or outside
	 * `range`. */
	bool getDoubleAttribute (const std::string& name, double& value, const NumberRange& range) const;
	/** "true" or "false". */
	bool getBooleanAttribute (const std::string& name, bool& value) const;

	const std::map<std::string, std::string>& getAll () const { return values; }

private:
	std::map<std::string, std::string> values;
};

} // namespace VSTGUI
