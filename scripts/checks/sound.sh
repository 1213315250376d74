#!/usr/bin/env bash
# The sound's extra check: the sound-loader fuzz target (clang-14, libFuzzer, AddressSanitizer), built with
# the whole kit and run for ~15 s over the committed seeds.
set -euo pipefail
cd "$(dirname "$0")/../.."

out=build-fuzz-sound
mkdir -p "$out/obj"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -I.)
libs=$(pkg-config --libs sdl2 libpng vorbisfile vorbisenc vorbis ogg libcurl zlib)
cflags=$(pkg-config --cflags sdl2 libpng vorbisfile libcurl zlib)

echo "== building sound_fuzz"
# shellcheck disable=SC2086
find kit -name '*.cpp' | sort | xargs -P 4 -I{} sh -c \
  'o="'"$out"'/obj/$(echo "{}" | tr / _).o"; clang++-14 '"${flags[*]} $cflags"' -c "{}" -o "$o"'
# shellcheck disable=SC2086
clang++-14 "${flags[@]}" -fsanitize=fuzzer fuzz/sound_fuzz.cpp "$out"/obj/*.o $libs -lpthread -o "$out/sound_fuzz"

echo "== fuzzing sound loaders"
work="$out/corpus"
rm -rf "$work"
mkdir -p "$work"
ASAN_OPTIONS=detect_leaks=1 "$out/sound_fuzz" -max_total_time=15 -max_len=8192 -rss_limit_mb=2048 -timeout=20 \
  "$work" fuzz/corpus/sound
echo "sound checks passed"
