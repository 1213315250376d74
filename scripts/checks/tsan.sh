#!/usr/bin/env bash
# The threaded tests under ThreadSanitizer: file opening from many threads, the kit's loading threads,
# concurrent image loads, and the version check's worker thread with its HTTP fetch and bounded join.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=build-tsan
cmake -S . -B "$dir" -G Ninja -DQUILLMOOR_TSAN=ON -DQUILLMOOR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$(nproc)" --target kit_tests engine_tests
export QUILLMOOR_HEADLESS=1 QUILLMOOR_TEST_DATA="$PWD/tests/data"
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1"
cd "$dir/tests"
./kit_tests --gtest_filter='*Threads*:HttpGet.*:ProcessLaunch.*:ProcessWait.*'
./kit_tests --gtest_filter='ImageLoad.HundredConcurrentLoadsAllFinish:ImageLoad.DeletingALoadingHandleWaitsAndLeavesNothing' \
  --gtest_repeat=5
./engine_tests --gtest_filter='*Threads*:RemoteVersion.*:UpdateCheckSceneTest.*:StartUpTest.*'
echo "threaded tests clean under ThreadSanitizer"
