#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job: the plug-in bundle,
# loaded by the command-line host as a DAW loads it, renders the built-in demo
# signal (1 s of 48 kHz stereo: a 440 Hz sine at 0.5 plus a DC offset of 0.25)
# in each correction mode and reports the DC and RMS before and after.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
bundle="$root/build/Quorvel 2.vst3"
"$root/build/tools/host/quorvel-host" info "$bundle"
"$root/build/tools/host/quorvel-host" render "$bundle"
