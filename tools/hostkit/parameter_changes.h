#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <vector>

namespace hostkit {

/**
 * One parameter's queue of points for one block, ordered by sample offset.
 * Filled by the host side before process; read by the plug-in during it.
 * Adding points may allocate; reading never does.
 */
class ParamValueQueue : public Steinberg::Vst::IParamValueQueue
{
public:
	explicit ParamValueQueue (Steinberg::Vst::ParamID id);
	virtual ~ParamValueQueue ();

	/** Appends a point, keeping offset order; a point at an offset already
	    present replaces that point's value. */
	void add (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value);
	void clear ();

	//---IParamValueQueue
	Steinberg::Vst::ParamID PLUGIN_API getParameterId () SMTG_OVERRIDE;
	Steinberg::int32 PLUGIN_API getPointCount () SMTG_OVERRIDE;
	/** kResultOk for an index from 0 to count - 1, else kInvalidArgument. */
	Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
	                                        Steinberg::Vst::ParamValue& value) SMTG_OVERRIDE;
	Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset,
	                                        Steinberg::Vst::ParamValue value,
	                                        Steinberg::int32& index) SMTG_OVERRIDE;

	DECLARE_FUNKNOWN_METHODS

private:
	struct Point
	{
		Steinberg::int32 offset;
		Steinberg::Vst::ParamValue value;
	};

	Steinberg::Vst::ParamID id;
	std::vector<Point> points;
};

/**
 * The parameter changes of one block: a list of queues, each held by
 * reference. Any IParamValueQueue may be listed, a null entry included, so
 * that tests can hand the plug-in queues that misbehave.
 */
class ParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
	ParameterChanges ();
	virtual ~ParameterChanges ();

	/** The queue for id, created at the end of the list if there is none yet. */
	ParamValueQueue& queue (Steinberg::Vst::ParamID id);
	/** Lists an arbitrary queue (or null) as it stands; the list references it. */
	void append (Steinberg::Vst::IParamValueQueue* queue);
	/** Adds a point to the queue for id. */
	void add (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value,
	          Steinberg::int32 sampleOffset = 0);
	/** Drops every queue. */
	void clear ();

	//---IParameterChanges
	Steinberg::int32 PLUGIN_API getParameterCount () SMTG_OVERRIDE;
	/** The queue at index, or null outside 0 to count - 1. */
	Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) SMTG_OVERRIDE;
	Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
	                                                              Steinberg::int32& index) SMTG_OVERRIDE;

	DECLARE_FUNKNOWN_METHODS

private:
	struct Entry
	{
		Steinberg::IPtr<Steinberg::Vst::IParamValueQueue> queue;
		ParamValueQueue* own; ///< the same object when it is one of ours, else null
	};

	std::vector<Entry> entries;
};

} // namespace hostkit
