/*
 * Builds bundles in a scratch folder that are broken at successive depths and checks that
 * PluginModule::load refuses each one with its own reason. The depths are: no path, a plain file,
 * a folder without an architecture folder, an architecture folder without a module, a module that
 * is not a library, and a real library without VST 3 entry points. ScratchFolder creates the
 * folder per test and removes it afterwards.
 */
#include "tools/host/plugin_module.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

/** A scratch folder for bundles that are not what they claim, removed afterwards. */
struct ScratchFolder : testing::Test
{
	void SetUp () override
	{
		// The process id in the name keeps test binaries running in parallel out of each other's
		// folders.
		root = fs::temp_directory_path () / ("quorvel-entry-" + std::to_string (getpid ()));
		fs::create_directories (root);
	}
	void TearDown () override { fs::remove_all (root); }

	std::string load (const fs::path& path)
	{
		std::string error;
		// Loading must fail, and the error text is returned for the reason checks.
		EXPECT_FALSE (host::PluginModule::load (path.string (), error));
		return error;
	}

	fs::path root;
};

/** The file of a loaded shared library that has no VST 3 entry points. */
std::string libraryWithoutEntryPoints ()
{
	Dl_info info {};
	// The cast selects the double overload of std::cos. dladdr then names the shared library that
	// defines it, which is loadable but lacks the VST 3 entry points.
	dladdr (reinterpret_cast<void*> (static_cast<double (*) (double)> (&std::cos)), &info);
	return info.dli_fname ? info.dli_fname : "";
}

} // namespace

TEST_F (ScratchFolder, LoadingFailsWithAReasonForWhatIsNotALoadableBundle)
{
	// Each check looks only for a substring of the reason.
	EXPECT_NE (load (root / "Missing.vst3").find ("no such bundle"), std::string::npos);

	const fs::path plainFile = root / "Plain.vst3";
	std::ofstream (plainFile) << "not a bundle";
	EXPECT_NE (load (plainFile).find ("not a VST 3 bundle"), std::string::npos);

	const fs::path emptyFolder = root / "Empty.vst3";
	fs::create_directories (emptyFolder / "Contents");
	EXPECT_NE (load (emptyFolder).find ("not a VST 3 bundle"), std::string::npos);

	const fs::path noModule = root / "NoModule.vst3";
	fs::create_directories (noModule / "Contents/x86_64-linux");
	EXPECT_NE (load (noModule).find ("no module file"), std::string::npos);

	const fs::path broken = root / "Broken.vst3";
	fs::create_directories (broken / "Contents/x86_64-linux");
	std::ofstream (broken / "Contents/x86_64-linux/Broken.so") << "not an ELF file";
	EXPECT_NE (load (broken).find ("cannot load the module"), std::string::npos);

	const std::string library = libraryWithoutEntryPoints ();
	ASSERT_FALSE (library.empty ());
	const fs::path foreign = root / "Foreign.vst3";
	fs::create_directories (foreign / "Contents/x86_64-linux");
	// A real shared library is copied in, so dlopen succeeds and only the entry point lookup can
	// fail.
	fs::copy_file (library, foreign / "Contents/x86_64-linux/Foreign.so");
	EXPECT_NE (load (foreign).find ("not a VST 3 module"), std::string::npos);
}
