#!/usr/bin/env bash
# Fuzzes the "LFW" glyph-table reader for a few seconds: the game and kit libraries are built with
# clang-14 and coverage instrumentation in build-fuzz/, the target is linked with libFuzzer and
# AddressSanitizer and run over the committed seed corpus.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build-fuzz
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
  -DQUILLMOOR_TESTS=OFF -DQUILLMOOR_BENCH=OFF >/dev/null
ninja -C "$out" -j4 game kit >/dev/null
libs=$(pkg-config --libs sdl2 libpng vorbisfile libcurl zlib lua5.3-c++)
clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address -I. fuzz/lfw_fuzz.cpp \
  "$out/libgame.a" "$out/libkit.a" $libs -lpthread -o "$out/lfw_fuzz"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/lfw/* "$work/"
ASAN_OPTIONS=detect_leaks=1 "$out/lfw_fuzz" -max_total_time=10 -max_len=4096 "$work" 2>&1 | tail -n 3
