#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (Clang, libFuzzer, ASan+UBSan) in
# build-fuzz and runs each for a number of executions, a few at a time.
#
# Usage: scripts/fuzz.sh [-r RUNS] [-j JOBS] [-b] [TARGET...]
#   -r RUNS  executions per target (default 1000000)
#   -j JOBS  targets running at once (default 3)
#   -b       build only
#   TARGET   target names (default: every *_fuzzer.cpp of tests/fuzz)
#
# Each target starts from its seeds in tests/fuzz/corpus/<target> and from
# what earlier runs found, kept in build-fuzz/tests/fuzz/corpus/<target>.
# A crashing input lands in build-fuzz/tests/fuzz/artifacts; copy it into
# the seeds to keep it as a regression case. Prints, per target, the
# executions done, their rate and the outcome; the logs are in
# build-fuzz/tests/fuzz/logs. Exits non-zero when any target failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
runs=1000000
jobs=3
build_only=0
while getopts "r:j:b" option; do
  case $option in
    r) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    b) build_only=1 ;;
    *) sed -n '5,10p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_TESTS=OFF \
  -DQUORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target quorvel_fuzz -j"$jobs"
[ "$build_only" -eq 1 ] && exit 0

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/tests/fuzz/*_fuzzer.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

fuzz_dir="$build/tests/fuzz"
mkdir -p "$fuzz_dir/logs" "$fuzz_dir/artifacts"
run_target() {
  local target=$1 status
  local found="$fuzz_dir/corpus/$target" seeds="$root/tests/fuzz/corpus/$target"
  mkdir -p "$found" "$seeds"
  local dict=()
  [ -f "$root/tests/fuzz/$target.dict" ] && dict=(-dict="$root/tests/fuzz/$target.dict")
  "$fuzz_dir/$target" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$fuzz_dir/artifacts/$target-" "${dict[@]}" "$found" "$seeds" \
    >"$fuzz_dir/logs/$target.log" 2>&1 && status=0 || status=$?
  echo "$status" >"$fuzz_dir/logs/$target.status"
}

summary() {
  local target=$1 status=$2 log="$fuzz_dir/logs/$1.log"
  local executed rate
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  local outcome="ok"
  [ "$status" -eq 0 ] || outcome="FAILED (exit $status, see $log)"
  printf '%-26s %10s executions %8s exec/s  %s\n' "$target" "${executed:-?}" "${rate:-?}" "$outcome"
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  rm -f "$fuzz_dir/logs/$target.status"
  run_target "$target" &
done
wait
failed=0
for target in "${targets[@]}"; do
  status=$(cat "$fuzz_dir/logs/$target.status" 2>/dev/null || echo 1)
  summary "$target" "$status"
  [ "$status" -eq 0 ] || failed=1
done
exit $failed
