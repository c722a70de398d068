#!/usr/bin/env bash
# Loads the built bundle into Ardour 7 without its GUI and runs check_in_ardour.lua:
# scan, insert on a stereo track, process, "Bypass" and "Correction Mode" set and
# automated, session save and reload. Needs Debian's ardour package; not part of CI.
# Usage: tools/ardour/check_in_ardour.sh [BUILD_DIR] [SAMPLE_RATE]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../../build"}
rate=${2:-48000}
bundle="$build/Quorvel 2.vst3"
scanner=/usr/lib/ardour7/ardour-vst3-scanner

[[ -d $bundle ]] || { echo "no bundle at $bundle: run scripts/build.sh first" >&2; exit 2; }
command -v ardour7-lua >/dev/null && [[ -x $scanner ]] ||
	{ echo "Ardour 7 not found: apt-get install ardour" >&2; exit 2; }

# A home of its own, so that Ardour's settings, plug-in cache and ~/.vst3 are the check's alone.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME/.vst3"
cp -r "$bundle" "$HOME/.vst3/"
installed="$HOME/.vst3/Quorvel 2.vst3"
# Ardour trusts a scan result only when it is not older than the module, counted in
# whole seconds, and the scanner stamps it with the current second: date the copy back.
touch -d "1 minute ago" "$installed/Contents/x86_64-linux/Quorvel 2.so"

echo "== ardour-vst3-scanner"
LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -v "$installed" 2>&1 | tee "$work/scan.log"
grep -q "Found Plugin: Quorvel 2" "$work/scan.log" || { echo "the scanner did not find the plug-in" >&2; exit 1; }

# Saving and loading run in two processes: Ardour 7.3's Lua session tool crashes or
# hangs when it loads a session after closing another.
for phase in create reload; do
	echo "== ardour7-lua check_in_ardour.lua: $phase, $rate Hz"
	QUORVEL_PHASE=$phase QUORVEL_SESSION_DIR="$work/session" QUORVEL_RATE=$rate \
		stdbuf -oL -eL ardour7-lua "$here/check_in_ardour.lua"
done
