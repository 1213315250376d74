#!/usr/bin/env bash
# Short libFuzzer runs (clang-14, AddressSanitizer + UndefinedBehaviorSanitizer) of every loader of outside
# data, each over its committed seed corpus in fuzz/corpus/<name>/, with fuzz/<name>.dict as its dictionary
# when there is one.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${QUILLMOOR_FUZZ_SECONDS:-10}
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 >/dev/null
cmake --build build-fuzz -j "$(nproc)"
export QUILLMOOR_HEADLESS=1 ASAN_OPTIONS=detect_leaks=1
for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  corpus=fuzz/corpus/${name%_fuzz}
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  dict=()
  [ -f "fuzz/${name%_fuzz}.dict" ] && dict=(-dict="fuzz/${name%_fuzz}.dict")
  # save.dat is 114,163 bytes at its full size; every other input fits 64 KiB.
  max_len=65536
  [ "$name" = save_fuzz ] && max_len=393216
  echo "-- $name for $seconds s"
  build-fuzz/"$name" "$work" "${dict[@]}" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 2>&1 | tail -4
  rc=${PIPESTATUS[0]}
  rm -rf "$work"
  [ "$rc" -eq 0 ] || { echo "$name failed"; exit 1; }
done
echo "fuzz targets ran clean"
