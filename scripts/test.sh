#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a normal build (g++, test programs in unity
# batches) and an AddressSanitizer + UndefinedBehaviorSanitizer build (clang-14, one translation unit a file,
# also linking the fuzz targets); builds the benchmarks without running them; then the extra checks
# (ThreadSanitizer, short fuzz runs, real-window and sound checks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh play test
jobs=$(nproc)
export QUILLMOOR_HEADLESS=1
source scripts/build_configs.sh

run_suite() {  # build-dir, configure function
  local dir=$1
  "$2" "$dir"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== normal build"
run_suite build configure_normal_build
echo "== benchmarks (built, not run)"
cmake --build build -j "$jobs" --target benchmarks
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan configure_sanitizer_build
if [ -x scripts/extra_checks.sh ]; then
  echo "== extra checks"
  scripts/extra_checks.sh
fi
echo "all test suites passed"
