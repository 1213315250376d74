#!/usr/bin/env bash
# Short libFuzzer runs of every loader of outside data, each over its committed seed corpus in
# fuzz/corpus/<name>/, with fuzz/<name>.dict as its dictionary when there is one. The fuzz targets are linked in
# the clang-14 sanitizer build (build-asan: AddressSanitizer + UndefinedBehaviorSanitizer, no recovery), which
# the test command has built; this builds them there if not. Targets run side by side, one a core, each for
# QUILLMOOR_FUZZ_SECONDS (10) of its own.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${QUILLMOOR_FUZZ_SECONDS:-10}

run_one() {  # fuzz source file; prints the run's last lines, fails when the run found something
  local name corpus work max_len rc
  name=$(basename "$1" .cpp)
  corpus=fuzz/corpus/${name%_fuzz}
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  local dict=()
  [ -f "fuzz/${name%_fuzz}.dict" ] && dict=(-dict="fuzz/${name%_fuzz}.dict")
  # save.dat is 114,163 bytes at its full size; every other input fits 64 KiB.
  max_len=65536
  [ "$name" = save_fuzz ] && max_len=393216
  rc=0
  # No loader may ask for more than 512 MiB at once (the largest it may rightly ask for is an image's 128 MiB):
  # a request past that is a failure at once, where the memory limit alone is only checked now and then.
  build-asan/fuzz/"$name" "$work" "${dict[@]}" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 \
    -malloc_limit_mb=512 \
    -timeout=10 -print_final_stats=1 >"$work.log" 2>&1 || rc=$?
  { echo "-- $name for $seconds s"; tail -4 "$work.log"; [ "$rc" -eq 0 ] || { tail -40 "$work.log"; echo "$name failed"; }; }
  rm -rf "$work" "$work.log"
  return "$rc"
}

if [ "${1:-}" = --one ]; then
  export QUILLMOOR_HEADLESS=1 ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_one "$2"
  exit
fi
if [ ! -f build-asan/build.ninja ]; then
  source scripts/build_configs.sh
  configure_sanitizer_build build-asan >/dev/null
fi
cmake --build build-asan -j "$(nproc)" --target fuzz_targets
status=0
printf '%s\n' fuzz/*_fuzz.cpp | xargs -P "$(nproc)" -n 1 bash "$0" --one || status=$?
[ "$status" -eq 0 ] || { echo "a fuzz target failed"; exit 1; }
echo "fuzz targets ran clean"
