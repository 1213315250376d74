#!/usr/bin/env bash
# Image loading checks beyond the normal suites: the PNG, TGA and dot.bin fuzz targets (clang-14 with
# libFuzzer and AddressSanitizer, ~10 s each over the committed seeds), and the concurrent-load test under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."

out=build-fuzz-images
mkdir -p "$out"
cxx=(clang++-14 -std=c++20 -O1 -g -fsanitize=fuzzer,address -I.)
png_flags=$(pkg-config --cflags --libs libpng)

"${cxx[@]}" fuzz/png_fuzz.cpp kit/png_decode.cpp $png_flags -o "$out/png_fuzz"
"${cxx[@]}" fuzz/tga_fuzz.cpp kit/tga_decode.cpp -o "$out/tga_fuzz"
"${cxx[@]}" fuzz/dot_fuzz.cpp gameflow/dot_tables.cpp -o "$out/dot_fuzz"

for target in png tga dot; do
  echo "== fuzzing $target"
  work="$out/corpus_$target"
  rm -rf "$work"
  mkdir -p "$work"
  "$out/${target}_fuzz" -max_total_time=10 -rss_limit_mb=2048 -timeout=10 "$work" "fuzz/corpus/$target"
done

echo "== concurrent image loads under ThreadSanitizer"
cmake -S . -B build-tsan-images -G Ninja -DQUILLMOOR_TSAN=ON -DQUILLMOOR_BENCH=OFF >/dev/null
cmake --build build-tsan-images --target kit_tests -j 4
QUILLMOOR_HEADLESS=1 TSAN_OPTIONS=halt_on_error=1 \
  build-tsan-images/tests/kit_tests --gtest_filter='ImageLoad.HundredConcurrentLoadsAllFinish:ImageLoad.DeletingALoadingHandleWaitsAndLeavesNothing' --gtest_repeat=5
echo "image checks passed"
