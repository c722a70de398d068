#pragma once

#include <string>

namespace host {

/** Whether the command line asks for the editor (--editor anywhere). */
bool wantsEditor (int argc, const char* const* argv);

/** quorvel-host --editor BUNDLE ...: opens the editor; returns the exit status. */
int runEditor (int argc, const char* const* argv);

/** The editor mode's lines of the usage text. */
std::string editorUsage ();

} // namespace host
