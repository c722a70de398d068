/*
 * Sets up and tears down one VST 3 plug-in instance for the host. create makes an instance and
 * runs build, which finds the first audio effect class, creates its component and controller,
 * initializes and connects them, gives the controller a handler and copies the processor's state
 * across. On a failure the half-built object is dropped, and its destructor undoes only the steps
 * its flags mark as done. Once built, start and stop bracket processing, saveStates and loadStates
 * move both states as bytes, and the two lookups find parameter IDs through the controller.
 */
#include "tools/host/plugin_instance.h"

#include "tools/hostkit/state_stream.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host {

namespace {

bool findAudioEffectClass (IPluginFactory& factory, TUID cid)
{
	for (int32 index = 0; index < factory.countClasses (); ++index)
	{
		PClassInfo info;
		// The category is compared only up to its fixed field size, so the read stays within the
		// field; the first matching class wins.
		if (factory.getClassInfo (index, &info) == kResultOk &&
		    std::strncmp (info.category, kVstAudioEffectClass, PClassInfo::kCategorySize) == 0)
		{
			std::memcpy (cid, info.cid, sizeof (TUID));
			return true;
		}
	}
	return false;
}

template <typename Interface>
IPtr<Interface> createAs (IPluginFactory& factory, const TUID cid)
{
	void* obj = nullptr;
	if (factory.createInstance (cid, Interface::iid, &obj) != kResultOk || !obj)
		return nullptr;
	// createInstance hands back an object holding one reference for the caller, which owned adopts
	// without adding another.
	return owned (static_cast<Interface*> (obj));
}

} // namespace

std::unique_ptr<PluginInstance> PluginInstance::create (IPluginFactory& factory, std::string& error)
{
	std::unique_ptr<PluginInstance> instance (new PluginInstance);
	if (!instance->build (factory, error))
		return nullptr;
	return instance;
}

bool PluginInstance::build (IPluginFactory& factory, std::string& error)
{
	TUID processorId;
	if (!findAudioEffectClass (factory, processorId))
	{
		error = "the factory lists no audio effect class (\"" kVstAudioEffectClass "\")";
		return false;
	}
	componentPart = createAs<IComponent> (factory, processorId);
	if (!componentPart)
	{
		error = "the audio effect class cannot be created as IComponent";
		return false;
	}
	processorPart = FUnknownPtr<IAudioProcessor> (componentPart);
	if (!processorPart)
	{
		error = "the audio effect class is not an IAudioProcessor";
		return false;
	}
	if (componentPart->initialize (context) != kResultOk)
	{
		error = "the processor refused initialize";
		return false;
	}
	// Set only after initialize succeeds, so the destructor terminates only a component that was
	// initialized; the controller's flag follows the same rule.
	componentInitialized = true;

	TUID controllerId;
	if (componentPart->getControllerClassId (controllerId) != kResultOk)
	{
		error = "the processor reports no controller class";
		return false;
	}
	controllerPart = createAs<IEditController> (factory, controllerId);
	if (!controllerPart)
	{
		error = "the controller class the processor reports cannot be created";
		return false;
	}
	if (controllerPart->initialize (context) != kResultOk)
	{
		error = "the controller refused initialize";
		return false;
	}
	controllerInitialized = true;

	auto componentPoint = FUnknownPtr<IConnectionPoint> (componentPart);
	auto controllerPoint = FUnknownPtr<IConnectionPoint> (controllerPart);
	// Connecting is optional: if either side lacks a connection point, the parts stay unconnected
	// and connected stays false, so the destructor does not disconnect them.
	if (componentPoint && controllerPoint)
	{
		componentPoint->connect (controllerPoint);
		controllerPoint->connect (componentPoint);
		connected = true;
	}

	componentHandler = owned (new ComponentHandler);
	controllerPart->setComponentHandler (componentHandler);
	if (!syncControllerToProcessor ())
	{
		error = "the processor's state does not reach the controller";
		return false;
	}
	return true;
}

PluginInstance::~PluginInstance ()
{
	// Teardown runs in reverse of build: processing stops, the parts disconnect, the controller
	// drops its handler and is terminated before the component, and the pointers are released
	// last.
	stop ();
	if (connected)
	{
		auto componentPoint = FUnknownPtr<IConnectionPoint> (componentPart);
		auto controllerPoint = FUnknownPtr<IConnectionPoint> (controllerPart);
		componentPoint->disconnect (controllerPoint);
		controllerPoint->disconnect (componentPoint);
	}
	if (controllerInitialized)
	{
		controllerPart->setComponentHandler (nullptr);
		controllerPart->terminate ();
	}
	if (componentInitialized)
		componentPart->terminate ();
	controllerPart = nullptr;
	processorPart = nullptr;
	componentPart = nullptr;
}

bool PluginInstance::syncControllerToProcessor ()
{
	auto stream = hostkit::emptyStream ();
	if (componentPart->getState (stream) != kResultOk)
		return false;
	// getState leaves the stream positioned after what it wrote, so it is rewound before the
	// controller reads it.
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	return controllerPart->setComponentState (stream) == kResultOk;
}

bool PluginInstance::saveStates (Bytes& processorState, Bytes& controllerState)
{
	auto processorStream = hostkit::emptyStream ();
	auto controllerStream = hostkit::emptyStream ();
	if (componentPart->getState (processorStream) != kResultOk ||
	    controllerPart->getState (controllerStream) != kResultOk)
		return false;
	processorState = hostkit::bytesOf (*processorStream);
	controllerState = hostkit::bytesOf (*controllerStream);
	return true;
}

bool PluginInstance::loadStates (const Bytes& processorState, const Bytes& controllerState)
{
	// Each call gets its own stream over the bytes, so each reads from the start. The processor
	// bytes feed both setState and setComponentState, and && stops at the first refusal, so later
	// parts are not called.
	return componentPart->setState (hostkit::streamOf (processorState)) == kResultOk &&
	       controllerPart->setComponentState (hostkit::streamOf (processorState)) == kResultOk &&
	       controllerPart->setState (hostkit::streamOf (controllerState)) == kResultOk;
}

int64 PluginInstance::parameterIdByTitle (const std::u16string& title)
{
	for (int32 index = 0; index < controllerPart->getParameterCount (); ++index)
	{
		ParameterInfo info {};
		if (controllerPart->getParameterInfo (index, info) == kResultOk &&
		    title == reinterpret_cast<const char16_t*> (info.title))
			return info.id;
	}
	return -1;
}

int64 PluginInstance::bypassParameterId ()
{
	for (int32 index = 0; index < controllerPart->getParameterCount (); ++index)
	{
		ParameterInfo info {};
		if (controllerPart->getParameterInfo (index, info) == kResultOk &&
		    (info.flags & ParameterInfo::kIsBypass))
			return info.id;
	}
	return -1;
}

int32 PluginInstance::busCount (BusDirection direction)
{
	return componentPart->getBusCount (kAudio, direction);
}

bool PluginInstance::start (double sampleRate, int32 maxBlockSize, std::string& error)
{
	// Every audio bus in each direction is asked for stereo; for example, one input bus and one
	// output bus give one kStereo entry on each side.
	std::vector<SpeakerArrangement> inputs (static_cast<size_t> (busCount (kInput)), SpeakerArr::kStereo);
	std::vector<SpeakerArrangement> outputs (static_cast<size_t> (busCount (kOutput)), SpeakerArr::kStereo);
	if (processorPart->setBusArrangements (inputs.data (), static_cast<int32> (inputs.size ()), outputs.data (),
	                                       static_cast<int32> (outputs.size ())) != kResultOk)
	{
		error = "the processor refused stereo buses";
		return false;
	}
	if (processorPart->canProcessSampleSize (kSample32) != kResultOk)
	{
		error = "the processor cannot process 32-bit samples";
		return false;
	}
	ProcessSetup setup {kOffline, kSample32, maxBlockSize, sampleRate};
	if (processorPart->setupProcessing (setup) != kResultOk)
	{
		error = "the processor refused the processing set-up";
		return false;
	}
	if (componentPart->setActive (true) != kResultOk)
	{
		error = "the processor refused to activate";
		return false;
	}
	// Set only once activation succeeded, so stop, which the destructor also calls, deactivates
	// only an active processor.
	started = true;
	processorPart->setProcessing (true);
	return true;
}

void PluginInstance::stop ()
{
	if (!started)
		return;
	processorPart->setProcessing (false);
	componentPart->setActive (false);
	started = false;
}

} // namespace host
