// Any bytes as the processor's stored state (setState), as a host hands back
// a project that may be damaged or come from elsewhere.
//
// Properties:
// - Fewer than 8 bytes: kResultFalse, and getState still writes what it
//   wrote before.
// - 8 bytes or more: kResultOk, the stream is left right after the 8th byte,
//   and getState writes the bypass flag as 1 (stored value above 0) or 0
//   and the mode float with the same bits; those 8 bytes restore to
//   themselves.
// - A block of finite audio after any state gives finite output.
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/processor_rig.h"

#include <cmath>
#include <cstring>

using namespace Steinberg;

namespace {

int32 storedBypass (const uint8_t* data)
{
	int32 value = 0;
	std::memcpy (&value, data, 4);
	return value;
}

float storedMode (const uint8_t* data)
{
	float value = 0.f;
	std::memcpy (&value, data + 4, 4);
	return value;
}

bool finiteOutputAfterFiniteBlock (ProcessorRig& rig)
{
	hostkit::ProcessBuffers audio ({2, 2}, {2}, 64);
	for (int32 channel = 0; channel < 2; ++channel)
		for (int32 i = 0; i < audio.capacity (); ++i)
			audio.input (0, channel)[i] = 0.25f + 0.5f * std::sin (0.1f * static_cast<float> (i + channel));
	if (rig->process (audio.data ()) != kResultOk)
		return false;
	for (int32 channel = 0; channel < 2; ++channel)
		for (int32 i = 0; i < audio.capacity (); ++i)
			if (!std::isfinite (audio.output (0, channel)[i]))
				return false;
	return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	ProcessorRig rig;
	const hostkit::Bytes before = rig.state ();

	auto stream = hostkit::streamOf (hostkit::Bytes (data, data + size));
	const tresult result = rig->setState (stream);
	if (size < 8)
	{
		FUZZ_REQUIRE (result == kResultFalse);
		FUZZ_REQUIRE (rig.state () == before);
		return 0;
	}

	FUZZ_REQUIRE (result == kResultOk);
	FUZZ_REQUIRE (hostkit::positionOf (*stream) == 8);
	const hostkit::Bytes written = rig.state ();
	FUZZ_REQUIRE (written == stateBytes (storedBypass (data) > 0, storedMode (data)));

	FUZZ_REQUIRE (rig->setState (hostkit::streamOf (written)) == kResultOk);
	FUZZ_REQUIRE (rig.state () == written);

	FUZZ_REQUIRE (finiteOutputAfterFiniteBlock (rig));
	return 0;
}
