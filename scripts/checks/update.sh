#!/usr/bin/env bash
# ThreadSanitizer run of the threaded tests of the version check: the HTTP fetch, the worker thread and its
# bounded join, the update-check scene against a loopback server, and the process services they use.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=build-tsan-update
cmake -S . -B "$dir" -G Ninja -DQUILLMOOR_TSAN=ON -DQUILLMOOR_BENCH=OFF >/dev/null
cmake --build "$dir" -j 4 --target kit_tests engine_tests
export QUILLMOOR_HEADLESS=1 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$dir/tests/kit_tests" --gtest_filter='HttpGet.*:ProcessLaunch.*:ProcessWait.*'
"$dir/tests/engine_tests" --gtest_filter='RemoteVersion.*:UpdateCheckSceneTest.*:StartUpTest.*'
echo "threaded version-check tests clean under ThreadSanitizer"
