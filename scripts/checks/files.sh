#!/usr/bin/env bash
# The file system's extra checks: the threaded file tests under ThreadSanitizer, and a short fuzz run of
# the archive mount over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

echo "-- ThreadSanitizer: threaded file tests"
cmake -S . -B build-tsan -G Ninja -DQUILLMOOR_TSAN=ON -DQUILLMOOR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-tsan -j "$jobs" --target engine_tests kit_tests
export QUILLMOOR_HEADLESS=1 QUILLMOOR_TEST_DATA="$PWD/tests/data"
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=1"
(cd build-tsan/tests && ./engine_tests --gtest_filter='*Threads*' && ./kit_tests --gtest_filter='*Threads*')

echo "-- libFuzzer: archive_mount_fuzz for 20 seconds"
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 >/dev/null
cmake --build build-fuzz -j "$jobs" --target archive_mount_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/archive_mount/* "$work"/
ASAN_OPTIONS="detect_leaks=1" build-fuzz/archive_mount_fuzz "$work" -max_total_time=20 -max_len=4096 \
  -rss_limit_mb=2048 -print_final_stats=1
