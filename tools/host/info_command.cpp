/*
 * runInfo loads the bundle's module, prints the factory's vendor, url, email, flags and class
 * count, then one entry per class. printClass prefers the extended details from IPluginFactory2
 * and falls back to a single line of basic class information. The exit status is 1 when the module
 * cannot be loaded or the factory returns no information, otherwise 0.
 */
#include "tools/host/commands.h"
#include "tools/host/plugin_module.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <cstdio>
#include <string>

using namespace Steinberg;

namespace host {

namespace {

// The 16 ID bytes are printed in memory order as 32 uppercase hex digits. The cast to unsigned
// char keeps a byte such as -1 as "FF" instead of a sign-extended value.
std::string hexOf (const TUID cid)
{
	std::string text;
	// Two hex digits plus the terminating zero.
	char byte[3];
	for (int i = 0; i < 16; ++i)
	{
		std::snprintf (byte, sizeof (byte), "%02X", static_cast<unsigned char> (cid[i]));
		text += byte;
	}
	return text;
}

void printClass (IPluginFactory& factory, int32 index)
{
	// The extended query is used only when the factory exposes IPluginFactory2 and the call
	// succeeds; if neither query succeeds, nothing is printed for that index.
	FUnknownPtr<IPluginFactory2> factory2 (&factory);
	PClassInfo2 info;
	if (factory2 && factory2->getClassInfo2 (index, &info) == kResultOk)
	{
		std::printf ("class %d: \"%s\"\n", index, info.name);
		std::printf ("  category        %s\n", info.category);
		std::printf ("  sub-categories  %s\n", info.subCategories);
		std::printf ("  class ID        %s\n", hexOf (info.cid).c_str ());
		std::printf ("  cardinality     0x%X\n", static_cast<unsigned> (info.cardinality));
		std::printf ("  class flags     %u\n", info.classFlags);
		std::printf ("  vendor          %s\n", info.vendor);
		std::printf ("  version         %s\n", info.version);
		std::printf ("  SDK version     %s\n", info.sdkVersion);
		return;
	}
	PClassInfo plain;
	if (factory.getClassInfo (index, &plain) == kResultOk)
		std::printf ("class %d: \"%s\" (%s) %s\n", index, plain.name, plain.category, hexOf (plain.cid).c_str ());
}

} // namespace

int runInfo (const HostOptions& options)
{
	std::string error;
	auto module = PluginModule::load (options.bundle, error);
	if (!module)
	{
		std::fprintf (stderr, "quorvel-host: %s\n", error.c_str ());
		return 1;
	}
	IPluginFactory& factory = module->factory ();
	PFactoryInfo info;
	if (factory.getFactoryInfo (&info) != kResultOk)
	{
		std::fprintf (stderr, "quorvel-host: the factory gives no information\n");
		return 1;
	}
	std::printf ("module   %s\n", module->modulePath ().c_str ());
	std::printf ("vendor   %s\n", info.vendor);
	std::printf ("url      %s\n", info.url);
	std::printf ("email    %s\n", info.email);
	// The flags are printed as a number, with the Unicode flag also named.
	std::printf ("flags    %d%s\n", info.flags, (info.flags & PFactoryInfo::kUnicode) ? " (unicode)" : "");
	std::printf ("classes  %d\n", factory.countClasses ());
	for (int32 index = 0; index < factory.countClasses (); ++index)
		printClass (factory, index);
	return 0;
}

} // namespace host
