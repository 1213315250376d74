#!/usr/bin/env bash
# The threaded tests under ThreadSanitizer: every case labelled "threads" (file opening from many threads,
# the kit's loading threads, concurrent image loads, HTTP fetches, processes, the version check's worker
# thread with its bounded join), then the image-loading cases again a few times over.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=build-tsan
source scripts/build_configs.sh
configure_thread_sanitizer_build "$dir" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target kit_threaded_tests engine_threaded_tests shell_threaded_tests
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1"
ctest --test-dir "$dir" -L threads --output-on-failure -j "$(nproc)"
ctest --test-dir "$dir" -L threads -R '^ImageLoad\.' --repeat until-fail:5 --output-on-failure -j "$(nproc)"
echo "threaded tests clean under ThreadSanitizer"
