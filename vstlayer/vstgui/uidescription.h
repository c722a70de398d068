#pragma once

#include "vstlayer/vstgui/iuidescription.h"
#include "vstlayer/vstgui/uinode.h"

#include <map>
#include <memory>
#include <string>

namespace VSTGUI {

/**
 * A parsed UI description and its bitmaps. Builds views from its templates.
 * Must outlive the views built from it (they show its bitmaps). UI thread.
 */
class UIDescription : public IUIDescription
{
public:
	/** `fileName`: absolute, or relative to the resource folder. */
	explicit UIDescription (std::string fileName = {});
	~UIDescription () override;

	/** Reads the file; false, with getError telling why, when it cannot be
	 * read or parsed. */
	bool parse ();
	/** Reads a description from text instead of the file. */
	bool parseText (const std::string& json);
	const std::string& getError () const { return error; }
	const UIDescriptionData& getData () const { return data; }

	/** The template's root node, or null. */
	const UINode* findTemplate (UTF8StringPtr name) const;
	/** The template's "size" attribute; false when absent. */
	bool getTemplateSize (UTF8StringPtr name, CPoint& size) const;

	/**
	 * Builds the template `name`. Controls report to
	 * `controller->getControlListener`; a node with a "sub-controller"
	 * attribute asks the scope's controller for a sub-controller, which then
	 * answers for that node and everything below it; every view built is
	 * passed through its scope controller's verifyView. Returns the root view
	 * with one reference owned by the caller, or null when there is no such
	 * template or its root cannot be built.
	 */
	CView* createView (UTF8StringPtr name, IController* controller) const;

	CBitmap* getBitmap (UTF8StringPtr name) const override;
	bool getColor (UTF8StringPtr name, CColor& color) const override;
	bool getFontSize (UTF8StringPtr name, double& size) const override;
	int32_t getTagForName (UTF8StringPtr name) const override;
	UTF8StringPtr lookupControlTagName (int32_t tag) const override;

private:
	CView* createViewForNode (const UINode& node, IController* controller) const;

	std::string fileName;
	std::string error;
	UIDescriptionData data;
	mutable std::map<std::string, std::unique_ptr<CBitmap>> bitmaps;
};

} // namespace VSTGUI
