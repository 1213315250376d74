#!/usr/bin/env bash
# Fails when a library's headers are included outside the files allowed to see them: the platform libraries
# (SDL, libpng, zlib, vorbis, curl, iconv) only in kit/, Lua only in advtalk/, msgpack-cxx only in the
# readers and writers of msgpack files and tools/, rapidxml only in the character-settings reader. Outside
# kit/, the kit is reached through its top-level and kit/testing/ headers only: never kit/internal/ or
# kit::detail. A lower floor never includes a higher one: the talk engine's draw/ and markup/ stand below
# its layer/.
root=${1:-.}
cd "$root" || exit 2

# The readers and writers of msgpack files; a new one is added here by path.
msgpack_files='^(engine/msgpack_view\.cpp|gameflow/save_files\.cpp|stageworld/stage_info\.cpp|tools/.*)$'

# All C and C++ sources of the tree, relative to the root.
sources=$(find kit engine stageworld advtalk gameflow app tools tests bench fuzz scripts -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \) 2>/dev/null)

failed=0
# forbid <what> <header pattern> <pattern of the paths allowed to include it>
forbid() {
  local hits
  hits=$(echo "$sources" | grep -vE "$3" | xargs -r grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)")
  if [ -n "$hits" ]; then
    echo "$1 headers included where they do not belong:"
    echo "$hits"
    failed=1
  fi
}

# The v-sync check's reference program and the benchmarks' peers (bench/peers/) measure SDL itself, beside
# the kit.
forbid platform 'SDL2?/|SDL[_.]|png\.h|pngconf|zlib\.h|vorbis/|ogg/|curl/|iconv\.h' '^(kit/|scripts/checks/vsync_reference\.cpp$|bench/peers/minimal_sdl_loop\.cpp$)'
# The script host's own tests and benchmark drive the Lua state it hands them.
forbid Lua 'lua\.h|lua\.hpp|lauxlib\.h|lualib\.h|luaconf\.h' '^(advtalk/|tests/advtalk/script/script_|bench/script_host_bench\.cpp$)'
forbid msgpack-cxx 'msgpack' "$msgpack_files"
forbid rapidxml 'rapidxml' '^advtalk/layer/chara_setting\.cpp$'
forbid kit-internal 'kit/internal/' '^kit/'

# below <what> <pattern of the paths on the lower floor> <pattern of the higher floor's headers>; an include
# counts written from the root, relative to the including file ("../layer/") or in angle brackets.
below() {
  local hits
  hits=$(echo "$sources" | grep -E "$2" | xargs -r grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]([./]*/)?($3)")
  if [ -n "$hits" ]; then
    echo "$1 headers included from a lower floor:"
    echo "$hits"
    failed=1
  fi
}
below 'talk layer' '^advtalk/(draw|markup)/' 'advtalk/layer/|layer/'
detail=$(echo "$sources" | grep -v '^kit/' | xargs -r grep -n 'kit::detail')
if [ -n "$detail" ]; then
  echo "kit::detail named outside kit/:"
  echo "$detail"
  failed=1
fi

[ "$failed" -eq 0 ] || exit 1
echo "library headers stay in their folders"
