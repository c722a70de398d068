#!/usr/bin/env bash
# Installs what is needed, builds, and runs the main job: the built-in demo
# signal (1 s of 48 kHz stereo: a 440 Hz sine at 0.5 plus a DC offset of 0.25)
# through the DC offset filter in each correction mode.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
"$root/build/tools/engine_demo/quorvel-engine-demo"
