#pragma once

#include "tools/host/options.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/renderer.h"

#include <string>
#include <vector>

namespace host {

/**
 * Ties command-line changes to the instance's parameters as a generic host
 * would: "bypass" to the parameter flagged as the bypass (on 1.0, off 0.0),
 * "mode" to the parameter titled "Correction Mode", its value parsed by the
 * controller. False with error for a parameter or value the instance lacks.
 */
bool resolveChanges (PluginInstance& instance, const std::vector<ChangeRequest>& requests,
                     std::vector<ParameterChange>& changes, std::string& error);

} // namespace host
