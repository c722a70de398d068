#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Steinberg {

/** Creates one instance of a registered class; null when it cannot. */
using FactoryCreateFunction = FUnknown* (*) (void* context);

/**
 * The module's class factory: the factory information, a table of classes in
 * registration order, each with its class information (ANSI and UTF-16) and
 * its create function.
 *
 * Threads: registerClass while the factory is being set up, on one thread;
 * the queries and createInstance from any thread once it is filled.
 * Reference counted (atomically), starting at 1; the release that reaches 0
 * destroys it.
 */
class CPluginFactory : public IPluginFactory3
{
public:
	/** Copies info. */
	explicit CPluginFactory (const PFactoryInfo& info);
	virtual ~CPluginFactory ();

	/**
	 * Appends a class: a copy of info, a UTF-16 copy of it whose name, vendor,
	 * version and SDK version are widened character by character, the create
	 * function and the context it is called with. False, with nothing changed,
	 * for a null info or create function or when the table cannot grow.
	 */
	bool registerClass (const PClassInfo2* info, FactoryCreateFunction createFunction, void* context = nullptr);

	//---IPluginFactory
	tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) override;
	int32 PLUGIN_API countClasses () override;
	tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override;
	/**
	 * Creates the class cid and asks it for iid; obj then holds the only
	 * reference. An unknown cid, no object or a refused interface: kNoInterface
	 * with obj null (the refused object is released).
	 */
	tresult PLUGIN_API createInstance (FIDString cid, FIDString iid, void** obj) override;

	//---IPluginFactory2
	tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) override;

	//---IPluginFactory3
	tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) override;
	tresult PLUGIN_API setHostContext (FUnknown* context) override;

	//---FUnknown
	tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
	uint32 PLUGIN_API addRef () override;
	uint32 PLUGIN_API release () override;

private:
	struct ClassEntry
	{
		PClassInfo2 info;
		PClassInfoW wideInfo;
		FactoryCreateFunction createFunction;
		void* context;
	};

	const ClassEntry* entryAt (int32 index) const;

	std::atomic<uint32> refCount {1};
	PFactoryInfo factoryInfo;
	std::vector<ClassEntry> classes;
};

} // namespace Steinberg

/** The module's live factory, or null; cleared when that factory is destroyed. */
extern Steinberg::CPluginFactory* gPluginFactory;
