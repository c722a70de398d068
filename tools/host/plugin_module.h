#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <memory>
#include <string>

namespace host {

/**
 * A VST 3 bundle loaded the way Linux hosts load one: the module file
 * Contents/<arch>-linux/<name>.so is opened with dlopen, started with
 * ModuleEntry, and asked for its factory with GetPluginFactory. Destroying
 * the object releases the factory, calls ModuleExit and closes the module.
 * Main thread only.
 */
class PluginModule
{
public:
	/** The loaded bundle, or null with error telling why. */
	static std::unique_ptr<PluginModule> load (const std::string& bundlePath, std::string& error);
	~PluginModule ();
	PluginModule (const PluginModule&) = delete;
	PluginModule& operator= (const PluginModule&) = delete;

	Steinberg::IPluginFactory& factory () const { return *pluginFactory; }
	const std::string& modulePath () const { return path; }

	/** The module file of a bundle, or empty with error telling why. */
	static std::string moduleFileOf (const std::string& bundlePath, std::string& error);

private:
	PluginModule (void* handle, std::string path);

	void* handle;
	std::string path;
	bool entered = false;
	Steinberg::IPtr<Steinberg::IPluginFactory> pluginFactory;
};

} // namespace host
