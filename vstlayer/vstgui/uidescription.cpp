/*
 * Holds one parsed UI description and answers lookups against it by linear scan in document order,
 * so the first entry of a repeated name wins. parse resolves the file name against the resource
 * folder and hands the text to parseText, which runs the JSON reader and empties the data on
 * failure. createView walks a template's node tree recursively, letting the scope's controller
 * supply sub-controllers, tags, listeners, custom views and a final verifyView. Bitmaps are loaded
 * on first request and cached per name.
 */
#include "vstlayer/vstgui/uidescription.h"

#include "vstlayer/vstgui/bitmaploader.h"
#include "vstlayer/vstgui/cbitmap.h"
#include "vstlayer/vstgui/ccontrol.h"
#include "vstlayer/vstgui/cviewcontainer.h"
#include "vstlayer/vstgui/diagnostics.h"
#include "vstlayer/vstgui/icontroller.h"
#include "vstlayer/vstgui/uidescriptionreader.h"
#include "vstlayer/vstgui/uiviewfactory.h"
#include "vstlayer/vstgui/vstguiinit.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace VSTGUI {

UIDescription::UIDescription (std::string fileName) : fileName (std::move (fileName)) {}

UIDescription::~UIDescription () = default;

bool UIDescription::parse ()
{
	std::string path = fileName;
	// A leading '/' marks an absolute path; an empty name or an empty resource folder leaves the
	// path as given.
	if (!path.empty () && path[0] != '/' && !getResourceFolder ().empty ())
		path = getResourceFolder () + "/" + path;
	std::ifstream file (path, std::ios::binary);
	if (!file)
	{
		error = "cannot read \"" + path + "\"";
		return false;
	}
	std::ostringstream text;
	text << file.rdbuf ();
	if (!parseText (text.str ()))
	{
		error = "\"" + path + "\": " + error;
		return false;
	}
	return true;
}

bool UIDescription::parseText (const std::string& json)
{
	// The cache belongs to the previous data, so a new description's names cannot return old
	// images.
	bitmaps.clear ();
	error.clear ();
	if (readUIDescriptionJSON (json, data, error))
		return true;
	// The reader leaves data unspecified on failure, so it is reset to empty.
	data = UIDescriptionData ();
	return false;
}

const UINode* UIDescription::findTemplate (UTF8StringPtr name) const
{
	if (!name)
		return nullptr;
	for (const UINode& node : data.templates)
		if (node.key == name)
			return &node;
	return nullptr;
}

bool UIDescription::getTemplateSize (UTF8StringPtr name, CPoint& size) const
{
	const UINode* node = findTemplate (name);
	return node && node->attributes.getPointAttribute ("size", size, kSizeRange);
}

CView* UIDescription::createView (UTF8StringPtr name, IController* controller) const
{
	const UINode* node = findTemplate (name);
	return node ? createViewForNode (*node, controller) : nullptr;
}

CView* UIDescription::createViewForNode (const UINode& node, IController* controller) const
{
	const UIAttributes& attributes = node.attributes;
	IController* subController = nullptr;
	if (const std::string* name = attributes.getAttributeValue ("sub-controller"))
	{
		if (controller)
			subController = controller->createSubController (name->c_str (), this);
		// From here on the sub-controller answers for this node and all its descendants; the outer
		// controller is no longer asked.
		if (subController)
			controller = subController;
	}

	int32_t tag = -1;
	const std::string* tagName = attributes.getAttributeValue ("control-tag");
	if (tagName)
	{
		tag = getTagForName (tagName->c_str ());
		// The controller may override the description's tag, which is -1 when the name is not
		// registered.
		if (controller)
			tag = controller->getTagForName (tagName->c_str (), tag);
	}
	IControlListener* listener =
	    controller ? controller->getControlListener (tagName ? tagName->c_str () : nullptr) : nullptr;

	CView* view = nullptr;
	if (controller && attributes.hasAttribute ("custom-view-name"))
		view = controller->createView (attributes, this);
	if (!view)
		view = createViewForClass (node, *this, listener, tag);
	if (!view)
	{
		debugMessage ("no view class \"%s\"", node.getClassName ().c_str ());
		delete subController;
		return nullptr;
	}
	// Children are built before verifyView, so the controller sees the finished subtree; a child
	// that cannot be built is skipped, not fatal.
	if (auto* container = dynamic_cast<CViewContainer*> (view))
	{
		for (const UINode& child : node.children)
			if (CView* childView = createViewForNode (child, controller))
				container->addView (childView);
	}
	if (controller)
	{
		CView* verified = controller->verifyView (view, attributes, this);
		// The built view drops its reference and the replacement is used; when verifyView returns
		// null, the built view is still released and the node yields nothing.
		if (verified != view)
		{
			view->forget ();
			view = verified;
		}
	}
	if (!view)
	{
		delete subController;
		return nullptr;
	}
	// The view owns the sub-controller from here; each path above that returns null deletes it
	// instead.
	if (subController)
		view->setController (subController);
	return view;
}

CBitmap* UIDescription::getBitmap (UTF8StringPtr name) const
{
	if (!name)
		return nullptr;
	auto cached = bitmaps.find (name);
	if (cached != bitmaps.end ())
		return cached->second.get ();
	std::unique_ptr<CBitmap> bitmap;
	for (const UIBitmapEntry& entry : data.bitmaps)
	{
		if (entry.name != name)
			continue;
		cairo_surface_t* surface = loadPNGBitmap (entry.path);
		if (!surface)
		{
			debugMessage ("cannot load bitmap \"%s\"", entry.path.c_str ());
			continue;
		}
		// Every entry of the same name adds a variant at its scale factor; the first loadable one
		// creates the bitmap, and entries whose file fails to load are skipped.
		if (bitmap)
			bitmap->addVariant (surface, entry.scaleFactor);
		else
			bitmap = std::make_unique<CBitmap> (surface, entry.scaleFactor);
	}
	CBitmap* result = bitmap.get ();
	// A null result is cached too, so a missing or unloadable bitmap is not retried.
	bitmaps.emplace (name, std::move (bitmap));
	return result;
}

bool UIDescription::getColor (UTF8StringPtr name, CColor& color) const
{
	if (!name)
		return false;
	for (const auto& entry : data.colors)
		if (entry.first == name)
			return color.fromString (entry.second);
	// A name that is not a registered colour is tried as colour text itself.
	return color.fromString (name);
}

bool UIDescription::getFontSize (UTF8StringPtr name, double& size) const
{
	if (!name)
		return false;
	for (const auto& entry : data.fonts)
	{
		if (entry.first == name)
		{
			size = entry.second;
			return true;
		}
	}
	static const std::pair<const char*, double> standardFonts[] = {
	    {"~ NormalFont", 12}, {"~ NormalFontSmall", 11}, {"~ NormalFontSmaller", 10},
	    {"~ NormalFontBig", 14}, {"~ NormalFontVeryBig", 18}, {"~ SystemFont", 12},
	};
	for (const auto& font : standardFonts)
	{
		if (std::strcmp (font.first, name) == 0)
		{
			size = font.second;
			return true;
		}
	}
	return false;
}

int32_t UIDescription::getTagForName (UTF8StringPtr name) const
{
	if (!name)
		return -1;
	for (const auto& entry : data.controlTags)
		if (entry.first == name)
			return entry.second;
	return -1;
}

UTF8StringPtr UIDescription::lookupControlTagName (int32_t tag) const
{
	for (const auto& entry : data.controlTags)
		if (entry.second == tag)
			return entry.first.c_str ();
	return nullptr;
}

} // namespace VSTGUI
