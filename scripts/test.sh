#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: once in the normal
# build, once with AddressSanitizer and UndefinedBehaviorSanitizer. GUI tests
# run in a virtual X server. Then the engine and processor tests, the
# concurrency ones among them, with ThreadSanitizer; last the fuzz targets,
# built with Clang, each run for a bounded time from its seeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

run_suite() {
  local build=$1; shift
  "$root/scripts/build.sh" "$build" "$@"
  (cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
     ctest --output-on-failure -j"$(nproc)" --timeout 600)
}

run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON -DQUORVEL_BUILD_BENCH=OFF

run_thread_sanitizer_suites() {
  local build=$root/build-tsan
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TSAN=ON -DQUORVEL_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target dsp_tests processor_tests
  # Address randomisation off: some kernels randomise more address bits
  # than ThreadSanitizer's memory layout allows.
  for suite in dsp/dsp_tests processor/processor_tests; do
    TSAN_OPTIONS=halt_on_error=1 setarch "$(uname -m)" -R "$build/tests/$suite"
  done
}

run_thread_sanitizer_suites

"$root/scripts/fuzz.sh" -b -j"$(nproc)"
(cd "$root/build-fuzz" && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)")
