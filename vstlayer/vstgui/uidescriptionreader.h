#pragma once

#include "vstlayer/vstgui/uinode.h"

#include <string>

namespace VSTGUI {

/**
 * Reads a UI description in the JSON format: a root object
 * "vstgui-ui-description" with "version", "bitmaps", "fonts", "colors",
 * "control-tags" and "templates". Answers false with `error` set when the
 * text does not parse, lacks the root object or nests views more than 100
 * levels deep; `data` is then unspecified.
 * Unknown sections and members are ignored.
 */
bool readUIDescriptionJSON (const std::string& text, UIDescriptionData& data, std::string& error);

} // namespace VSTGUI
