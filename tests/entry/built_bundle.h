#pragma once

#include "tools/host/plugin_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace entry_test {

/** The bundle of the build tree these tests belong to. */
inline std::string builtBundlePath ()
{
	const char* buildDir = std::getenv ("QUORVEL_BUILD_DIR");
	return std::string (buildDir ? buildDir : ".") + "/Quorvel 2.vst3";
}

/** The built bundle, loaded for one test. */
struct BuiltBundle : testing::Test
{
	void SetUp () override
	{
		std::string error;
		module = host::PluginModule::load (builtBundlePath (), error);
		ASSERT_TRUE (module) << error;
	}

	std::unique_ptr<host::PluginModule> module;
};

} // namespace entry_test
