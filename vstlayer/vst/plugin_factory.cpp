/*
 * Serves a plug-in's classes to a host. registerClass stores each class's PClassInfo2 together
 * with a UTF-16 copy made once, so the three getClassInfo variants only copy data out.
 * createInstance finds the first entry whose class ID matches, builds the object through that
 * entry's function and returns the requested interface. The factory counts its own references and
 * deletes itself at zero; its destructor clears gPluginFactory if it points to this factory.
 */
#include "plugin_factory.h"

#include <cstring>
#include <new>

Steinberg::CPluginFactory* gPluginFactory = nullptr;

namespace Steinberg {

namespace {

template <size_t size>
void widen (char16 (&wide)[size], const char8 (&narrow)[size])
{
	for (size_t i = 0; i < size; ++i)
		wide[i] = static_cast<char16> (static_cast<unsigned char> (narrow[i]));
}

PClassInfoW widened (const PClassInfo2& info)
{
	PClassInfoW wide {};
	std::memcpy (wide.cid, info.cid, sizeof (TUID));
	wide.cardinality = info.cardinality;
	// Category and subCategories stay 8-bit in PClassInfoW, so they are copied byte for byte.
	std::memcpy (wide.category, info.category, sizeof (wide.category));
	widen (wide.name, info.name);
	wide.classFlags = info.classFlags;
	std::memcpy (wide.subCategories, info.subCategories, sizeof (wide.subCategories));
	widen (wide.vendor, info.vendor);
	widen (wide.version, info.version);
	widen (wide.sdkVersion, info.sdkVersion);
	return wide;
}

} // namespace

CPluginFactory::CPluginFactory (const PFactoryInfo& info) : factoryInfo (info) {}

CPluginFactory::~CPluginFactory ()
{
	if (gPluginFactory == this)
		gPluginFactory = nullptr;
}

bool CPluginFactory::registerClass (const PClassInfo2* info, FactoryCreateFunction createFunction, void* context)
{
	if (!info || !createFunction)
		return false;
	try
	{
		// If push_back throws bad_alloc, the list stays as it was and the class is simply not
		// registered.
		classes.push_back ({*info, widened (*info), createFunction, context});
		return true;
	}
	catch (const std::bad_alloc&)
	{
		return false;
	}
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt (int32 index) const
{
	if (index < 0 || static_cast<size_t> (index) >= classes.size ())
		return nullptr;
	return &classes[static_cast<size_t> (index)];
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo (PFactoryInfo* info)
{
	if (!info)
		return kInvalidArgument;
	*info = factoryInfo;
	return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses ()
{
	return static_cast<int32> (classes.size ());
}

tresult PLUGIN_API CPluginFactory::getClassInfo (int32 index, PClassInfo* info)
{
	const ClassEntry* entry = entryAt (index);
	if (!entry || !info)
		return kInvalidArgument;
	*info = {};
	std::memcpy (info->cid, entry->info.cid, sizeof (TUID));
	info->cardinality = entry->info.cardinality;
	std::memcpy (info->category, entry->info.category, sizeof (info->category));
	std::memcpy (info->name, entry->info.name, sizeof (info->name));
	return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2 (int32 index, PClassInfo2* info)
{
	const ClassEntry* entry = entryAt (index);
	if (!entry || !info)
		return kInvalidArgument;
	*info = entry->info;
	return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
{
	const ClassEntry* entry = entryAt (index);
	if (!entry || !info)
		return kInvalidArgument;
	*info = entry->wideInfo;
	return kResultOk;
}

tresult PLUGIN_API CPluginFactory::setHostContext (FUnknown* /*context*/)
{
	return kNotImplemented;
}

tresult PLUGIN_API CPluginFactory::createInstance (FIDString cid, FIDString iid, void** obj)
{
	if (!obj)
		return kInvalidArgument;
	*obj = nullptr;
	// *obj is already null here, so every failure after this point leaves the caller with no
	// pointer.
	if (!cid || !iid)
		return kNoInterface;
	for (const auto& entry : classes)
	{
		if (std::memcmp (entry.info.cid, cid, sizeof (TUID)) != 0)
			continue;
		FUnknown* instance = entry.createFunction (entry.context);
		if (!instance)
			return kNoInterface;
		// A successful queryInterface adds a reference; the release then gives back the one the
		// create function handed over. If the query fails, that release is the object's last
		// reference.
		if (instance->queryInterface (iid, obj) != kResultOk)
			*obj = nullptr;
		instance->release ();
		return *obj ? kResultOk : kNoInterface;
	}
	return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::queryInterface (const TUID iid, void** obj)
{
	// Every factory interface, and FUnknown, is answered with this same object through its
	// IPluginFactory base chain.
	QUERY_INTERFACE (iid, obj, FUnknown::iid, IPluginFactory)
	QUERY_INTERFACE (iid, obj, IPluginFactory::iid, IPluginFactory)
	QUERY_INTERFACE (iid, obj, IPluginFactory2::iid, IPluginFactory2)
	QUERY_INTERFACE (iid, obj, IPluginFactory3::iid, IPluginFactory3)
	*obj = nullptr;
	return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef ()
{
	return ++refCount;
}

uint32 PLUGIN_API CPluginFactory::release ()
{
	const uint32 count = --refCount;
	// this must not be used after delete, so the count was read before it.
	if (count == 0)
		delete this;
	return count;
}

} // namespace Steinberg
