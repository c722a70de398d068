#pragma once

#include "pluginterfaces/base/funknown.h"

/**
 * FUnknown for a host-side object that lives on the stack of one fuzz run:
 * answers FUnknown and `Interface`, counts no references.
 */
#define FUZZ_UNCOUNTED_FUNKNOWN(Interface)                                                         \
	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override  \
	{                                                                                              \
		if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid) ||                \
		    Steinberg::FUnknownPrivate::iidEqual (iid, Interface::iid))                            \
		{                                                                                          \
			*obj = static_cast<Interface*> (this);                                                 \
			return Steinberg::kResultOk;                                                           \
		}                                                                                          \
		*obj = nullptr;                                                                            \
		return Steinberg::kNoInterface;                                                            \
	}                                                                                              \
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }                                  \
	Steinberg::uint32 PLUGIN_API release () override { return 1; }
