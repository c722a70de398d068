#include "vstlayer/vstgui/embedded_resources.h"

#include <cstring>
#include <vector>

namespace VSTGUI {

// A function-local static, so registrations from other translation units
// work whatever order the static objects are built in.
static std::vector<const EmbeddedResource*>& registry ()
{
	static std::vector<const EmbeddedResource*> resources;
	return resources;
}

EmbeddedResourceRegistration::EmbeddedResourceRegistration (const EmbeddedResource& resource)
{
	registry ().push_back (&resource);
}

const EmbeddedResource* findEmbeddedResource (const char* name, const char* type)
{
	if (!name || !type)
		return nullptr;
	for (const EmbeddedResource* resource : registry ())
		if (std::strcmp (resource->name, name) == 0 && std::strcmp (resource->type, type) == 0)
			return resource;
	return nullptr;
}

} // namespace VSTGUI
