#pragma once

#include "source/controller/vell_controller.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

namespace testing_controller {

/** A controller made by its create function, initialized with a host context. */
struct InitializedController
{
	InitializedController ()
	{
		controller = Steinberg::owned (static_cast<MyCompanyName::VellController*> (
		    static_cast<Steinberg::Vst::IEditController*> (MyCompanyName::VellController::createInstance (nullptr))));
		controller->initialize (&context);
	}
	~InitializedController () { controller->terminate (); }

	// The SDK's HostApplication does not count references: it lives here.
	Steinberg::Vst::HostApplication context;
	Steinberg::IPtr<MyCompanyName::VellController> controller;
};

} // namespace testing_controller
