#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: does nothing
# when all of them are present already.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  juce-modules-source-data
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev libcairo2-dev libx11-dev libxtst-dev
  libsndfile1-dev
  xvfb xauth xdotool
  python3 python3-cairo fonts-dejavu-core
  # The fuzz targets: Clang with libFuzzer and the sanitizer runtimes, and
  # the symbolizer that names the functions in their reports.
  clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
