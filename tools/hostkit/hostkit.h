#pragma once

// Host kit: the host-side objects that drive a VST 3 component outside a
// real host, shared by the tests and the command-line host.
//
// - HostContext (host_context.h): the context for initialize; creates the
//   messages a component allocates.
// - RecordingPeer (recording_peer.h): a connection point that records every
//   message it receives ("Text", binary "MyData", float "Value").
// - ParameterChanges / ParamValueQueue (parameter_changes.h): one block's
//   parameter queues.
// - ProcessBuffers (process_buffers.h): a ProcessData with owned
//   non-interleaved float buffers per bus.
// - emptyStream / streamOf / bytesOf (state_stream.h): state streams on the
//   SDK's MemoryStream.
// - RunLoop (run_loop.h): the Linux IRunLoop a host gives a plug-in view,
//   pumped by its owner.
//
// Everything here runs on the caller's thread and takes no lock. Objects
// derived from FUnknown start with one reference: create them with
// owned (new ...) or on the stack, never both.

#include "tools/hostkit/host_context.h"
#include "tools/hostkit/parameter_changes.h"
#include "tools/hostkit/process_buffers.h"
#include "tools/hostkit/recording_peer.h"
#include "tools/hostkit/run_loop.h"
#include "tools/hostkit/state_stream.h"
