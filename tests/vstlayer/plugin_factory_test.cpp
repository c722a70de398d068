/*
 * Checks a plugin factory that keeps class registrations, each made of a class-info record, a
 * create function and an optional context pointer. The fixture registers Widget first, whose
 * creator returns a new instance and records its context, and then Empty, whose creator returns
 * null. Tests read the records back by index in that order, create instances and query the
 * factory's own interfaces. Widget's count of live instances shows whether refused or released
 * objects were destroyed. The last test checks that the global factory pointer is cleared only
 * when that same factory is destroyed.
 */
#include "vstlayer/vst/plugin_factory.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;

namespace {

/** A minimal class to register: counts its live instances. */
class Widget : public IPluginBase
{
public:
	// Each construction raises alive and each destruction lowers it, so alive is back at 0 once
	// every instance has been released.
	Widget () { FUNKNOWN_CTOR ++alive; }
	virtual ~Widget () { --alive; }
	tresult PLUGIN_API initialize (FUnknown*) override { return kResultOk; }
	tresult PLUGIN_API terminate () override { return kResultOk; }
	// Records the context it was handed, so a test can check that the factory passes on the one
	// registered with this class.
	static FUnknown* create (void* context)
	{
		lastContext = context;
		return static_cast<IPluginBase*> (new Widget);
	}
	static FUnknown* createNothing (void*) { return nullptr; }

	static int alive;
	static void* lastContext;
	DECLARE_FUNKNOWN_METHODS
};

int Widget::alive = 0;
void* Widget::lastContext = nullptr;

IMPLEMENT_FUNKNOWN_METHODS (Widget, IPluginBase, IPluginBase::iid)

const PFactoryInfo info ("Vendor", "https://vendor.example", "mailto:https://vendor.example/c", PFactoryInfo::kUnicode);

const TUID widgetId = INLINE_UID (1, 2, 3, 4);
const TUID emptyId = INLINE_UID (5, 6, 7, 8);
// unknownId differs from widgetId only in its last part, so a lookup comparing only part of the id
// would find the wrong class.
const TUID unknownId = INLINE_UID (1, 2, 3, 5);

// Vendor is left empty and the SDK version holds a byte above 127, so the tests can check how the
// Unicode record converts both.
PClassInfo2 classInfo (const TUID cid, const char8* name)
{
	return PClassInfo2 (cid, PClassInfo::kManyInstances, "Category", name, 1, "A|B", "",
	                    "1.0", "SDK \xE9");
}

std::u16string text (const char16* units)
{
	return std::u16string (reinterpret_cast<const char16_t*> (units));
}

// Reads the count without changing it: addRef raises it by one and release returns it lowered
// again, so a count of 1 gives back 1.
uint32 refCountOf (FUnknown* unknown)
{
	unknown->addRef ();
	return unknown->release ();
}

struct FactoryFixture : testing::Test
{
	// Widget is registered first and Empty second, so index 0 answers for Widget and index 1 for
	// Empty.
	FactoryFixture ()
	{
		factory->registerClass (&widget, Widget::create, &context);
		factory->registerClass (&empty, Widget::createNothing);
	}
	~FactoryFixture () override { factory->release (); }

	int context = 0;
	PClassInfo2 widget = classInfo (widgetId, "Widget");
	PClassInfo2 empty = classInfo (emptyId, "Empty");
	CPluginFactory* factory = new CPluginFactory (info);
};

} // namespace

TEST_F (FactoryFixture, AnswersItsInformationInRegistrationOrder)
{
	PFactoryInfo factoryInfo;
	ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), kResultOk);
	EXPECT_EQ (std::memcmp (&factoryInfo, &info, sizeof (info)), 0);
	ASSERT_EQ (factory->countClasses (), 2);

	PClassInfo plain;
	ASSERT_EQ (factory->getClassInfo (1, &plain), kResultOk);
	EXPECT_EQ (std::memcmp (plain.cid, emptyId, sizeof (TUID)), 0);
	EXPECT_STREQ (plain.name, "Empty");
	EXPECT_STREQ (plain.category, "Category");
	EXPECT_EQ (plain.cardinality, PClassInfo::kManyInstances);

	PClassInfo2 second;
	ASSERT_EQ (factory->getClassInfo2 (0, &second), kResultOk);
	EXPECT_EQ (std::memcmp (&second, &widget, sizeof (widget)), 0);

	PClassInfoW wide;
	ASSERT_EQ (factory->getClassInfoUnicode (0, &wide), kResultOk);
	EXPECT_EQ (std::memcmp (wide.cid, widgetId, sizeof (TUID)), 0);
	EXPECT_EQ (text (wide.name), u"Widget");
	EXPECT_EQ (text (wide.vendor), u"");
	EXPECT_EQ (text (wide.version), u"1.0");
	EXPECT_EQ (text (wide.sdkVersion), u"SDK \u00E9") << "each byte widened as it stands";
	EXPECT_STREQ (wide.category, "Category");
	EXPECT_STREQ (wide.subCategories, "A|B");
	EXPECT_EQ (wide.classFlags, 1u);

	// -1 lies below the first index and 2 is one past the last of the two registrations; all three
	// getters must refuse both.
	for (int32 index : {-1, 2})
	{
		EXPECT_EQ (factory->getClassInfo (index, &plain), kInvalidArgument);
		EXPECT_EQ (factory->getClassInfo2 (index, &second), kInvalidArgument);
		EXPECT_EQ (factory->getClassInfoUnicode (index, &wide), kInvalidArgument);
	}
}

TEST_F (FactoryFixture, RefusesIncompleteRegistrations)
{
	EXPECT_FALSE (factory->registerClass (nullptr, Widget::create));
	EXPECT_FALSE (factory->registerClass (&widget, nullptr));
	EXPECT_EQ (factory->countClasses (), 2);
}

TEST_F (FactoryFixture, CreatedInstanceHoldsOnlyTheCallersReference)
{
	void* obj = nullptr;
	ASSERT_EQ (factory->createInstance (widgetId, FUnknown::iid, &obj), kResultOk);
	EXPECT_EQ (Widget::lastContext, &context);
	auto* instance = static_cast<FUnknown*> (obj);
	// Only the caller's reference remains, so the single release below destroys the object and
	// alive returns to 0.
	EXPECT_EQ (refCountOf (instance), 1u);
	instance->release ();
	EXPECT_EQ (Widget::alive, 0);
}

TEST_F (FactoryFixture, FailedCreationAnswersNoInterfaceAndNull)
{
	struct Case
	{
		const char* what;
		const char* cid;
		const char* iid;
	};
	// Each case fails at a different step: no registration matches, the creator returns null, the
	// object refuses the interface, or the class id is null.
	const Case cases[] = {
	    {"unknown class", unknownId, FUnknown::iid},
	    {"no object", emptyId, FUnknown::iid},
	    {"refused interface", widgetId, IPluginFactory::iid},
	    {"no class id", nullptr, FUnknown::iid},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE (c.what);
		void* obj = reinterpret_cast<void*> (1);
		EXPECT_EQ (factory->createInstance (c.cid, c.iid, &obj), kNoInterface);
		EXPECT_EQ (obj, nullptr);
		EXPECT_EQ (Widget::alive, 0) << "a refused object is destroyed";
	}
}

TEST_F (FactoryFixture, AnswersItsFactoryInterfacesOnly)
{
	// Each answer adds one reference, giving 2 while it is held; releasing it brings the count
	// back to 1.
	for (const auto* iid : {&FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid})
	{
		void* obj = nullptr;
		ASSERT_EQ (factory->queryInterface (*iid, &obj), kResultOk);
		EXPECT_EQ (refCountOf (factory), 2u);
		static_cast<FUnknown*> (obj)->release ();
	}
	void* obj = reinterpret_cast<void*> (1);
	EXPECT_EQ (factory->queryInterface (IPluginBase::iid, &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);
	EXPECT_EQ (refCountOf (factory), 1u);
}

TEST (PluginFactory, DestroyingTheSingletonClearsIt)
{
	auto* singleton = new CPluginFactory (info);
	auto* other = new CPluginFactory (info);
	gPluginFactory = singleton;
	EXPECT_EQ (other->release (), 0u);
	EXPECT_EQ (gPluginFactory, singleton) << "another factory's destruction leaves it";
	// With two references, one release leaves the factory alive and still global; only the last
	// release clears the pointer.
	singleton->addRef ();
	EXPECT_EQ (singleton->release (), 1u);
	EXPECT_EQ (gPluginFactory, singleton);
	EXPECT_EQ (singleton->release (), 0u);
	EXPECT_EQ (gPluginFactory, nullptr);
}
