/*
 * Loads the built bundle and checks what its factory reports, narrow and wide, against a two-row
 * table in factory order. One test opens the module file with dlopen and calls its entry points
 * directly, to follow the factory's reference count: the same object is returned while any
 * reference is held, and a new one is built after the last release. Another checks that instances
 * are created by class id, that the component names the controller's class, and that an unknown id
 * fails and clears the out pointer.
 */
#include "built_bundle.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <dlfcn.h>

#include <cstring>

using namespace Steinberg;
using entry_test::BuiltBundle;
using entry_test::builtBundlePath;

namespace {

// Each row holds what getClassInfo2 must return for the class at the same index.
struct ExpectedClass
{
	TUID cid;
	const char* category;
	const char* name;
	uint32 classFlags;
	const char* subCategories;
};

const ExpectedClass expectedClasses[] = {
    {INLINE_UID (0x42D54E8E, 0x648DBA66, 0xC96B3F25, 0x03905188), "Audio Module Class", "Quorvel 2", 1,
     "Fx|Mastering|Tools"},
    {INLINE_UID (0xACEFA317, 0x20E731B4, 0x149C695D, 0xCAABADE7), "Component Controller Class",
     "Quorvel 2Controller", 0, ""},
};

std::u16string text (const char16* units)
{
	// char16 is reinterpreted as char16_t, and the string is read up to its terminating zero.
	return std::u16string (reinterpret_cast<const char16_t*> (units));
}

std::u16string widened (const char* narrow)
{
	// Each byte becomes one UTF-16 unit, which is correct only for ASCII names.
	return std::u16string (narrow, narrow + std::strlen (narrow));
}

uint32 refCountOf (FUnknown* unknown)
{
	// addRef followed by release returns the count as it was before, leaving the count unchanged.
	unknown->addRef ();
	return unknown->release ();
}

} // namespace

TEST_F (BuiltBundle, ListsTheFactoryInformationAndBothClasses)
{
	auto& factory = module->factory ();
	PFactoryInfo info;
	ASSERT_EQ (factory.getFactoryInfo (&info), kResultOk);
	EXPECT_STREQ (info.vendor, "Tamblecor");
	EXPECT_STREQ (info.url, "https://www.tamblecor.example");
	EXPECT_STREQ (info.email, "mailto:https://www.tamblecor.example/contact");
	EXPECT_EQ (info.flags, 16);

	// Wide class info and getClassInfo2 are reached through IPluginFactory3, obtained by
	// queryInterface.
	FUnknownPtr<IPluginFactory3> factory3 (&factory);
	ASSERT_TRUE (factory3);
	ASSERT_EQ (factory.countClasses (), 2);
	for (int32 index = 0; index < 2; ++index)
	{
		SCOPED_TRACE (index);
		const auto& expected = expectedClasses[index];
		PClassInfo2 info2;
		ASSERT_EQ (factory3->getClassInfo2 (index, &info2), kResultOk);
		EXPECT_EQ (std::memcmp (info2.cid, expected.cid, sizeof (TUID)), 0);
		EXPECT_EQ (info2.cardinality, 0x7FFFFFFF);
		EXPECT_STREQ (info2.category, expected.category);
		EXPECT_STREQ (info2.name, expected.name);
		EXPECT_EQ (info2.classFlags, expected.classFlags);
		EXPECT_STREQ (info2.subCategories, expected.subCategories);
		EXPECT_STREQ (info2.vendor, "");
		EXPECT_STREQ (info2.version, "1.1.0.0");
		EXPECT_STREQ (info2.sdkVersion, "VST 3.7.8");

		PClassInfoW wide;
		ASSERT_EQ (factory3->getClassInfoUnicode (index, &wide), kResultOk);
		EXPECT_EQ (std::memcmp (wide.cid, expected.cid, sizeof (TUID)), 0);
		EXPECT_EQ (text (wide.name), widened (expected.name));
		EXPECT_EQ (text (wide.vendor), u"");
		EXPECT_EQ (text (wide.version), u"1.1.0.0");
		EXPECT_EQ (text (wide.sdkVersion), u"VST 3.7.8");
		EXPECT_STREQ (wide.category, expected.category);
		EXPECT_STREQ (wide.subCategories, expected.subCategories);
	}
}

TEST (BundleFactory, IsOneObjectWhileHeldAndRebuiltAfterItsLastRelease)
{
	std::string error;
	// The module file is opened directly rather than through PluginModule, so the test controls
	// when ModuleEntry and ModuleExit run.
	const std::string path = host::PluginModule::moduleFileOf (builtBundlePath (), error);
	ASSERT_FALSE (path.empty ()) << error;
	void* handle = dlopen (path.c_str (), RTLD_NOW | RTLD_LOCAL);
	ASSERT_TRUE (handle) << dlerror ();
	auto moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
	auto moduleExit = reinterpret_cast<bool (*) ()> (dlsym (handle, "ModuleExit"));
	auto getPluginFactory = reinterpret_cast<GetFactoryProc> (dlsym (handle, "GetPluginFactory"));
	ASSERT_TRUE (moduleEntry && moduleExit && getPluginFactory);
	// ModuleEntry must succeed before GetPluginFactory is called.
	ASSERT_TRUE (moduleEntry (handle));

	IPluginFactory* first = getPluginFactory ();
	ASSERT_TRUE (first);
	EXPECT_EQ (refCountOf (first), 1u);
	IPluginFactory* second = getPluginFactory ();
	// A second call returns the same factory and adds one reference.
	EXPECT_EQ (second, first);
	EXPECT_EQ (refCountOf (first), 2u);
	EXPECT_EQ (first->countClasses (), 2) << "a later call registers nothing";
	EXPECT_EQ (second->release (), 1u);
	// Releasing the last reference brings the count to zero, so the next call must build a new
	// factory.
	EXPECT_EQ (first->release (), 0u);

	IPluginFactory* rebuilt = getPluginFactory ();
	ASSERT_TRUE (rebuilt);
	EXPECT_EQ (refCountOf (rebuilt), 1u);
	ASSERT_EQ (rebuilt->countClasses (), 2);
	PClassInfo info;
	ASSERT_EQ (rebuilt->getClassInfo (0, &info), kResultOk);
	EXPECT_STREQ (info.name, "Quorvel 2");
	ASSERT_EQ (rebuilt->getClassInfo (1, &info), kResultOk);
	EXPECT_STREQ (info.name, "Quorvel 2Controller");
	EXPECT_EQ (rebuilt->release (), 0u);

	// ModuleExit runs only after every factory reference has been released, and dlclose comes
	// last.
	EXPECT_TRUE (moduleExit ());
	dlclose (handle);
}

TEST_F (BuiltBundle, CreatesEachClassByItsIdAndNothingElse)
{
	auto& factory = module->factory ();
	void* obj = nullptr;
	ASSERT_EQ (factory.createInstance (expectedClasses[0].cid, Vst::IComponent::iid, &obj), kResultOk);
	auto* component = static_cast<Vst::IComponent*> (obj);
	EXPECT_EQ (refCountOf (component), 1u);
	TUID controllerId;
	ASSERT_EQ (component->getControllerClassId (controllerId), kResultOk);
	EXPECT_EQ (std::memcmp (controllerId, expectedClasses[1].cid, sizeof (TUID)), 0);

	ASSERT_EQ (factory.createInstance (controllerId, Vst::IEditController::iid, &obj), kResultOk);
	auto* controller = static_cast<Vst::IEditController*> (obj);
	EXPECT_EQ (refCountOf (controller), 1u);
	EXPECT_EQ (controller->release (), 0u);
	EXPECT_EQ (component->release (), 0u);

	const TUID unknown = INLINE_UID (1, 2, 3, 4);
	// A non-null sentinel shows that a failing createInstance writes nullptr into the out pointer.
	obj = reinterpret_cast<void*> (1);
	EXPECT_EQ (factory.createInstance (unknown, Vst::IComponent::iid, &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);
}
