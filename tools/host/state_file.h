#pragma once

#include "tools/host/plugin_instance.h"

#include <string>

namespace host {

/**
 * A saved instance: the processor's and the controller's state streams in
 * one file: "QVHS", then for each stream its byte count (32-bit
 * little-endian) and its bytes, processor first. Saving replaces the file
 * whole or leaves it as it was (see OutputFile). Loading refuses a file it
 * cannot read or one over 1 MiB, far more than a saved instance takes.
 */
bool saveStateFile (const std::string& path, const Bytes& processorState, const Bytes& controllerState,
                    std::string& error);
bool loadStateFile (const std::string& path, Bytes& processorState, Bytes& controllerState, std::string& error);

} // namespace host
