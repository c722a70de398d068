#pragma once

#include "vstlayer/vstgui/uiattributes.h"

#include <string>
#include <utility>
#include <vector>

namespace VSTGUI {

/** One view node of a UI description template. */
struct UINode
{
	/** The key it stood under in its parent's "children" (its class name). */
	std::string key;
	UIAttributes attributes;
	/** In document order; the same key may stand more than once. */
	std::vector<UINode> children;

	/** The view class: the "class" attribute, else the key. */
	const std::string& getClassName () const
	{
		const std::string* cls = attributes.getAttributeValue ("class");
		return cls ? *cls : key;
	}
};

/** A bitmap entry of a description. */
struct UIBitmapEntry
{
	std::string name;
	std::string path;
	double scaleFactor {1.0};
};

/** Everything read from a UI description, in document order. */
struct UIDescriptionData
{
	std::string version;
	std::vector<UIBitmapEntry> bitmaps;
	std::vector<std::pair<std::string, std::string>> colors;
	/** Font name -> size in points. */
	std::vector<std::pair<std::string, double>> fonts;
	std::vector<std::pair<std::string, int32_t>> controlTags;
	/** Template name -> its root node (the node's key is the template name). */
	std::vector<UINode> templates;
};

} // namespace VSTGUI
