#pragma once

#include <cstddef>

namespace VSTGUI {

/** One file embedded in the module, e.g. a PNG bitmap. The data is static
 * and lives as long as the module. */
struct EmbeddedResource
{
	const char* name;
	const char* type;
	const unsigned char* data;
	size_t size;
};

/** A namespace-scope static object of this type registers its resource while
 * the module's static objects are built. The resource must outlive the
 * registry (static storage). */
struct EmbeddedResourceRegistration
{
	explicit EmbeddedResourceRegistration (const EmbeddedResource& resource);
};

/** The registered resource of that name and type (both compared exactly),
 * or null. */
const EmbeddedResource* findEmbeddedResource (const char* name, const char* type);

} // namespace VSTGUI
