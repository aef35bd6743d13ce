#!/usr/bin/env bash
# Configures (once) and builds Lumopad in ./build: the targets named (e.g. `lumopad`, the program
# with the modules it loads), or everything, the tests and benchmarks included.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build build -j "$(nproc)" "${targets[@]}"
