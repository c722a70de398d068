#!/usr/bin/env bash
# Times `quorvel-host render` on a long stereo 32-bit float WAV against sox's
# own high-pass on the same file, and prints the wall-time ratio and the peak
# resident memory of both. Targets: at most 1.5 times sox's wall time, and a
# peak RSS of at most 64 MiB whatever the file's length (the render is also
# measured on a file a tenth as long, to show that its memory does not grow).
# Exits 1 when a target is missed. Installs sox and GNU time from Debian when
# they are missing (as root or through sudo); the project itself needs neither.
#
# usage: bench/render_vs_sox.sh [BUILD_DIR] [MINUTES] [RUNS]
#   BUILD_DIR  a built tree (default: build)    MINUTES  file length (default 10)
#   RUNS       runs of each command; the fastest counts (default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
minutes=${2:-10}
runs=${3:-3}
host="$build/tools/host/quorvel-host"
bundle="$build/Quorvel 2.vst3"
rate=48000
max_ratio=1.5
max_rss_mib=64

[ -x "$host" ] || { echo "no $host: build first (scripts/build.sh)" >&2; exit 2; }

if ! command -v sox >/dev/null || [ ! -x /usr/bin/time ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends sox time
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/render-vs-sox.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A 440 Hz sine at 0.5 over a DC offset of 0.25, stereo, 32-bit float.
make_input() { # SECONDS FILE
  sox -n -r "$rate" -c 2 -e floating-point -b 32 "$2" synth "$1" sine 440 vol 0.5 dcshift 0.25
}

# The fastest of $runs runs: prints "SECONDS KIB" (wall time, peak RSS).
measure() {
  local best="" line
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" ||
      { cat "$work/stderr" >&2; exit 2; }
    line=$(tail -n 1 "$work/time")
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best=$line
    fi
  done
  echo "$best"
}

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

short_seconds=$((minutes * 6))
make_input "$((minutes * 60))" "$work/long.wav"
make_input "$short_seconds" "$work/short.wav"
echo "input: $minutes min of $rate Hz stereo float ($(du -m "$work/long.wav" | cut -f1) MB), best of $runs runs"

read -r host_s host_k < <(measure "$host" render "$bundle" "$work/long.wav" "$work/host.wav" --mode bass)
read -r sox_s sox_k < <(measure sox "$work/long.wav" -e floating-point -b 32 "$work/sox.wav" highpass 10)
read -r short_s short_k < <(measure "$host" render "$bundle" "$work/short.wav" "$work/host-short.wav" --mode bass)
[ -n "$host_s" ] && [ -n "$sox_s" ] && [ -n "$short_s" ] || { echo "a measured command failed" >&2; exit 2; }

ratio=$(awk -v h="$host_s" -v s="$sox_s" 'BEGIN { printf "%.2f", h / s }')
printf '%-44s %8s %10s\n' "command" "wall s" "peak RSS"
printf '%-44s %8s %6s MiB\n' "quorvel-host render --mode bass ($minutes min)" "$host_s" "$(mib "$host_k")"
printf '%-44s %8s %6s MiB\n' "sox highpass 10 ($minutes min)" "$sox_s" "$(mib "$sox_k")"
printf '%-44s %8s %6s MiB\n' "quorvel-host render --mode bass ($short_seconds s)" "$short_s" "$(mib "$short_k")"
echo "wall-time ratio quorvel-host / sox: $ratio (target <= $max_ratio)"

missed=0
if awk -v r="$ratio" -v m="$max_ratio" 'BEGIN { exit !(r > m) }'; then
  echo "MISSED: the render takes more than $max_ratio times sox's wall time"; missed=1
fi
for k in "$host_k" "$short_k"; do
  if [ "$k" -gt $((max_rss_mib * 1024)) ]; then
    echo "MISSED: a render's peak RSS is above $max_rss_mib MiB"; missed=1
  fi
done
[ "$missed" -eq 0 ] && echo "targets met"
exit "$missed"
