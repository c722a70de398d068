/*
 * Implements one block's parameter queues. ParameterChanges keeps a list of entries, each holding
 * a reference to a queue and, when the list created it, a typed pointer to it as well.
 * addParameterData finds or creates the queue for an id, and each ParamValueQueue keeps its points
 * sorted by offset with at most one point per offset.
 */
#include "tools/hostkit/parameter_changes.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace hostkit {

IMPLEMENT_FUNKNOWN_METHODS (ParamValueQueue, IParamValueQueue, IParamValueQueue::iid)

ParamValueQueue::ParamValueQueue (ParamID id) : id (id)
{
	FUNKNOWN_CTOR
}

ParamValueQueue::~ParamValueQueue ()
{
	FUNKNOWN_DTOR
}

void ParamValueQueue::add (int32 sampleOffset, ParamValue value)
{
	int32 index = 0;
	// The position of the new point is not needed here.
	addPoint (sampleOffset, value, index);
}

void ParamValueQueue::clear ()
{
	points.clear ();
}

ParamID PLUGIN_API ParamValueQueue::getParameterId ()
{
	return id;
}

int32 PLUGIN_API ParamValueQueue::getPointCount ()
{
	return static_cast<int32> (points.size ());
}

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, ParamValue& value)
{
	if (index < 0 || index >= getPointCount ())
		return kInvalidArgument;
	// index was checked against the point count above.
	sampleOffset = points[index].offset;
	value = points[index].value;
	return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, ParamValue value, int32& index)
{
	// lower_bound finds the first point at or after the offset. With points at 0 and 100, adding
	// 50 inserts between them, while adding 100 overwrites that point's value.
	auto at = std::lower_bound (points.begin (), points.end (), sampleOffset,
	                            [] (const Point& p, int32 offset) { return p.offset < offset; });
	if (at != points.end () && at->offset == sampleOffset)
		at->value = value;
	else
		at = points.insert (at, Point {sampleOffset, value});
	index = static_cast<int32> (at - points.begin ());
	return kResultOk;
}

IMPLEMENT_FUNKNOWN_METHODS (ParameterChanges, IParameterChanges, IParameterChanges::iid)

ParameterChanges::ParameterChanges ()
{
	FUNKNOWN_CTOR
}

ParameterChanges::~ParameterChanges ()
{
	FUNKNOWN_DTOR
}

ParamValueQueue& ParameterChanges::queue (ParamID id)
{
	int32 index = 0;
	addParameterData (id, index);
	// The entry at index always has own set, because addParameterData matches or creates only
	// queues of its own type.
	return *entries[index].own;
}

void ParameterChanges::append (IParamValueQueue* queue)
{
	// Appended entries have a null own, so addParameterData never matches them. queue for the same
	// id then creates a second queue.
	entries.push_back (Entry {queue, nullptr});
}

void ParameterChanges::add (ParamID id, ParamValue value, int32 sampleOffset)
{
	queue (id).add (sampleOffset, value);
}

void ParameterChanges::clear ()
{
	// Drops the list's reference to every queue, both created and appended.
	entries.clear ();
}

int32 PLUGIN_API ParameterChanges::getParameterCount ()
{
	return static_cast<int32> (entries.size ());
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
	if (index < 0 || index >= getParameterCount ())
		return nullptr;
	return entries[index].queue;
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const ParamID& id, int32& index)
{
	for (size_t i = 0; i < entries.size (); ++i)
	{
		// A linear search over the list, skipping entries with a null own.
		if (entries[i].own && entries[i].own->getParameterId () == id)
		{
			index = static_cast<int32> (i);
			return entries[i].own;
		}
	}
	auto* created = new ParamValueQueue (id);
	// owned takes over the creation reference, so this entry's IPtr holds the queue's only
	// reference.
	entries.push_back (Entry {owned (static_cast<IParamValueQueue*> (created)), created});
	index = static_cast<int32> (entries.size () - 1);
	return created;
}

} // namespace hostkit
