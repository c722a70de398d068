#pragma once

#include "source/controller/vell_controller.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cstdint>
#include <vector>

namespace testing_controller {

using Bytes = std::vector<std::uint8_t>;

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

inline Steinberg::IPtr<Steinberg::MemoryStream> streamOf (const Bytes& bytes)
{
	auto stream = Steinberg::owned (new Steinberg::MemoryStream);
	Steinberg::int32 written = 0;
	stream->write (const_cast<std::uint8_t*> (bytes.data ()), static_cast<Steinberg::int32> (bytes.size ()), &written);
	stream->seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
	return stream;
}

inline Bytes bytesOf (Steinberg::MemoryStream& stream)
{
	const auto* data = reinterpret_cast<const std::uint8_t*> (stream.getData ());
	return Bytes (data, data + stream.getSize ());
}

} // namespace testing_controller
