// The controller's state streams and the messages from its peer.
#include "vell_controller.h"
#include "vell_ui_message_controller.h"

#include "source/processor/parameter_ids.h"
#include "source/processor/processor_state.h"
#include "vstlayer/vst/text_messages.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace MyCompanyName {

namespace {

// The one byte that getState writes; setState treats any other byte as the opposite order for
// messageText.
constexpr int8 kStateByteOrder = kLittleEndian;

void swapBytesOfEveryUnit (String128 text)
{
	// All 128 units are swapped, including those after the terminator. For example, 0x0041 becomes
	// 0x4100, and a zero stays zero.
	for (int32 i = 0; i < 128; ++i)
	{
		const auto unit = static_cast<uint16> (text[i]);
		text[i] = static_cast<TChar> (static_cast<uint16> ((unit >> 8) | (unit << 8)));
	}
}

bool isLookAhead (FIDString messageId)
{
	return messageId && std::strcmp (messageId, "Look Ahead") == 0;
}

} // namespace

tresult PLUGIN_API VellController::setComponentState (IBStream* state)
{
	ProcessorState stored;
	// A null stream, or a state that does not read, leaves both parameters as they are.
	if (!state || !readProcessorState (*state, stored))
		return kResultFalse;
	// Every non-zero flag counts as on here; the processor takes only positive ones.
	setParamNormalized (kBypassId, stored.bypass != 0 ? 1. : 0.);
	// A stored mode that is not finite shows the default; the parameter never holds one.
	const ParamValue mode = std::isfinite (stored.modeNormalized) ? static_cast<ParamValue> (stored.modeNormalized)
	                                                              : defaultNormalized (kCorrectionModeId);
	setParamNormalized (kCorrectionModeId, mode);
	return kResultOk;
}

tresult PLUGIN_API VellController::getState (IBStream* state)
{
	if (!state)
		return kResultFalse;
	IBStreamer streamer (state, kLittleEndian);
	// Only the order byte is stored; the message text itself is not part of this state.
	return streamer.writeInt8 (kStateByteOrder) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API VellController::setState (IBStream* state)
{
	if (!state)
		return kResultFalse;
	IBStreamer streamer (state, kLittleEndian);
	int8 byteOrder = 0;
	if (!streamer.readInt8 (byteOrder))
		return kResultFalse;
	// A foreign byte flips the text in place and a matching one leaves it; the fields are
	// refreshed either way.
	if (byteOrder != kStateByteOrder)
		swapBytesOfEveryUnit (messageText);
	for (UIMessageController* messageController : messageControllers)
		messageController->showMessageText ();
	return kResultOk;
}

tresult PLUGIN_API VellController::notify (IMessage* message)
{
	// The result is TextMessage::notify's for every message, Look Ahead ones included.
	if (message && isLookAhead (message->getMessageID ()))
		requestLatencyRestart (message->getAttributes ());
	return TextMessage::notify (*this, message);
}

void VellController::requestLatencyRestart (IAttributeList* attributes)
{
	double value = 0.;
	// The value itself goes unused: only a float under "Value" together with a set handler leads
	// to the restart.
	if (attributes && attributes->getFloat ("Value", value) == kResultOk && componentHandler)
		componentHandler->restartComponent (kLatencyChanged);
}

tresult VellController::receiveText (const char* text)
{
	if (text)
	{
		std::fprintf (stderr, "[VellController] received: ");
		std::fprintf (stderr, "%s", text);
		std::fprintf (stderr, "\n");
	}
	return kResultOk;
}

} // namespace MyCompanyName
