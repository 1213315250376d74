#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a normal build (g++, test programs in unity
# batches) and an AddressSanitizer + UndefinedBehaviorSanitizer build (clang-14, one translation unit a file,
# also linking the fuzz targets); builds the benchmarks without running them; then the extra checks
# (ThreadSanitizer, short fuzz runs, real-window and sound checks).
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage ends with a line "== time: <stage>: <wall> s wall, <user> s user + <sys> s sys" (CPU of the
# stage's processes), so a CI log shows where the time goes.
stage() {  # name, command...
  local TIMEFORMAT="== time: $1: %1R s wall, %1U s user + %1S s sys"
  shift
  time "$@"
}
stage "packages" bash scripts/install_deps.sh play test
jobs=$(nproc)
export QUILLMOOR_HEADLESS=1
source scripts/build_configs.sh

run_suite() {  # name, build-dir, configure function
  stage "$1 build" build_in "$2" "$3"
  stage "$1 tests" ctest --test-dir "$2" --output-on-failure -j "$jobs" --timeout 600
}
build_in() {  # build-dir, configure function
  "$2" "$1"
  cmake --build "$1" -j "$jobs"
}

echo "== normal build"
run_suite normal build configure_normal_build
echo "== benchmarks (built, not run)"
stage "benchmarks build" cmake --build build -j "$jobs" --target benchmarks
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitizer build-asan configure_sanitizer_build
if [ -x scripts/extra_checks.sh ]; then
  echo "== extra checks"
  stage "extra checks" scripts/extra_checks.sh
fi
echo "all test suites passed"
