#pragma once

#include "pluginterfaces/vst/ivstmessage.h"

#include <string>
#include <vector>

namespace hostkit {

/** What a RecordingPeer keeps of one message, copied out during notify. */
struct ReceivedMessage
{
	std::string id;                 ///< empty for a null message ID
	bool hasText = false;
	std::string text;               ///< string attribute "Text", as UTF-8
	bool hasData = false;
	std::vector<unsigned char> data; ///< binary attribute "MyData"
	bool hasValue = false;
	double value = 0.0;             ///< float attribute "Value"
};

/**
 * A connection point that stands in for a component's peer: it records
 * every message it is notified of and answers kResultOk (kInvalidArgument
 * for a null message). Connect it to a component with connectTo, which
 * connects both directions as a host does.
 */
class RecordingPeer : public Steinberg::Vst::IConnectionPoint
{
public:
	RecordingPeer ();
	virtual ~RecordingPeer ();

	/** Connects this peer and other to each other; kResultOk when both accept. */
	Steinberg::tresult connectTo (Steinberg::Vst::IConnectionPoint* other);

	const std::vector<ReceivedMessage>& messages () const { return received; }
	/** The texts of the "TextMessage" messages received, in order. */
	std::vector<std::string> texts () const;
	void clear () { received.clear (); }
	Steinberg::Vst::IConnectionPoint* connectedTo () const { return other; }

	//---IConnectionPoint
	Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;

	DECLARE_FUNKNOWN_METHODS

private:
	Steinberg::Vst::IConnectionPoint* other = nullptr; ///< not referenced: the host owns both
	std::vector<ReceivedMessage> received;
};

} // namespace hostkit
