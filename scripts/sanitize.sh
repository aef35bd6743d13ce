#!/usr/bin/env bash
# Builds Lumopad with AddressSanitizer and UBSan in ./build-sanitize and runs the whole test suite
# there. A fault or leak in our own code fails its test. What the third-party libraries leak at exit
# is suppressed (scripts/sanitizers/lsan.supp), and the tests that run the web engine go without the
# new/delete size check, which the engine fails on its own (tests/CMakeLists.txt).
# Arguments go to ctest, e.g. `scripts/sanitize.sh -R tst_documentfile`.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
if [ ! -f build-sanitize/CMakeCache.txt ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMOPAD_SANITIZE=ON
fi
cmake --build build-sanitize -j "$(nproc)"

supp="$PWD/scripts/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-sanitize
ctest --output-on-failure -j "$(nproc)" "$@"
