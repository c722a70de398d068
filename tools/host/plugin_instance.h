#pragma once

#include "tools/host/component_handler.h"
#include "tools/hostkit/host_context.h"
#include "tools/hostkit/state_stream.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <memory>
#include <string>

namespace host {

using hostkit::Bytes;

/**
 * One plug-in instance as a host sets it up: the factory's first audio
 * effect class created as IComponent / IAudioProcessor, its controller created
 * by the class ID the component reports, both initialized with a host context,
 * connected through their connection points, the controller given a component
 * handler and the processor's state. Destruction disconnects, terminates and
 * releases both. Main thread, except process on the caller's audio thread.
 */
class PluginInstance
{
public:
	/** The instance, or null with error telling why. */
	static std::unique_ptr<PluginInstance> create (Steinberg::IPluginFactory& factory, std::string& error);
	~PluginInstance ();
	PluginInstance (const PluginInstance&) = delete;
	PluginInstance& operator= (const PluginInstance&) = delete;

	Steinberg::Vst::IComponent& component () const { return *componentPart; }
	Steinberg::Vst::IAudioProcessor& processor () const { return *processorPart; }
	Steinberg::Vst::IEditController& controller () const { return *controllerPart; }
	ComponentHandler& handler () const { return *componentHandler; }

	/** The processor's state handed to the controller's setComponentState. */
	bool syncControllerToProcessor ();
	/** Both state streams as bytes; false when either side refuses. */
	bool saveStates (Bytes& processorState, Bytes& controllerState);
	/** Restores the processor, the controller's mirror of it and the controller's own state. */
	bool loadStates (const Bytes& processorState, const Bytes& controllerState);

	/** The ID of the parameter with this title, or -1. */
	Steinberg::int64 parameterIdByTitle (const std::u16string& title);
	/** The ID of the parameter flagged as the bypass, or -1. */
	Steinberg::int64 bypassParameterId ();

	/** Stereo arrangements on every audio bus, 32-bit set-up at sampleRate, active, processing. */
	bool start (double sampleRate, Steinberg::int32 maxBlockSize, std::string& error);
	/** Stops processing and deactivates; does nothing unless started. */
	void stop ();

	Steinberg::int32 busCount (Steinberg::Vst::BusDirection direction);

private:
	PluginInstance () = default;
	bool build (Steinberg::IPluginFactory& factory, std::string& error);

	Steinberg::IPtr<hostkit::HostContext> context = Steinberg::owned (new hostkit::HostContext);
	Steinberg::IPtr<Steinberg::Vst::IComponent> componentPart;
	Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPart;
	Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPart;
	Steinberg::IPtr<ComponentHandler> componentHandler;
	bool componentInitialized = false;
	bool controllerInitialized = false;
	bool connected = false;
	bool started = false;
};

} // namespace host
