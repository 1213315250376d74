#!/usr/bin/env bash
# Fails when a library's headers are included outside the files allowed to see them: the platform libraries
# (SDL, libpng, zlib, vorbis, curl, iconv) only in kit/, Lua only in advtalk/, msgpack-cxx only in the
# readers and writers of msgpack files and tools/, rapidxml only in the character-settings reader. Outside
# kit/, the kit is reached through its top-level and kit/testing/ headers only: never kit/internal/ or
# kit::detail. The game's own code keeps its floors, bottom up: kit/, engine/, records/, stageworld/,
# advtalk/, gameflow/, shell/; no file includes from a floor above its own, and the talk engine's draw/ and
# markup/ stand below its layer/.
root=${1:-.}
cd "$root" || exit 2

# The readers and writers of msgpack files; a new one is added here by path.
msgpack_files='^(engine/msgpack_view\.cpp|records/save_files\.cpp|stageworld/stage_info\.cpp|tools/.*)$'

# All C and C++ sources of the tree, relative to the root.
sources=$(find kit engine records stageworld advtalk gameflow shell app tools tests bench fuzz scripts -type f \
  \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \) 2>/dev/null)

failed=0
# forbid <what> <header pattern> <pattern of the paths allowed to include it>
forbid() {
  local hits
  hits=$(echo "$sources" | grep -vE "$3" | xargs -r grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)")
  if [ -n "$hits" ]; then
    echo "$1 headers included where they do not belong:"
    echo "$hits"
    failed=1
  fi
}

# The v-sync check's reference program and the benchmarks' peers (bench/peers/) measure SDL itself, beside
# the kit.
forbid platform 'SDL2?/|SDL[_.]|png\.h|pngconf|zlib\.h|vorbis/|ogg/|curl/|iconv\.h' '^(kit/|scripts/checks/vsync_reference\.cpp$|bench/peers/[a-z_]+\.cpp$)'
# The script host's own tests and benchmark drive the Lua state it hands them.
forbid Lua 'lua\.h|lua\.hpp|lauxlib\.h|lualib\.h|luaconf\.h' '^(advtalk/|tests/advtalk/script/script_|bench/script_host_bench\.cpp$)'
forbid msgpack-cxx 'msgpack' "$msgpack_files"
forbid rapidxml 'rapidxml' '^advtalk/layer/chara_setting\.cpp$'
forbid kit-internal 'kit/internal/' '^kit/'

detail=$(echo "$sources" | grep -v '^kit/' | xargs -r grep -Hn 'kit::detail')
if [ -n "$detail" ]; then
  echo "kit::detail named outside kit/:"
  echo "$detail"
  failed=1
fi

# floor <folder> <pattern of the folders above it>: fails when a file under the folder includes from one of
# them, whether the include names that folder from the root ("gameflow/x.h", <gameflow/x.h>) or from the
# includer ("../gameflow/x.h", "../../gameflow/x.h").
floor() {
  local hits
  hits=$(echo "$sources" | grep -E "^$1/" | xargs -r grep -HnE \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\.\./)*($2)/")
  if [ -n "$hits" ]; then
    echo "$1/ includes from a floor above it:"
    echo "$hits"
    failed=1
  fi
}
# The floors, bottom up: each may include from its own floor and the ones under it.
floors=(kit engine records stageworld advtalk gameflow shell)
for ((i = 0; i < ${#floors[@]} - 1; i++)); do
  above=$(IFS='|'; echo "${floors[*]:i+1}")
  floor "${floors[i]}" "$above"
done
# The talk engine's rooms: its draw objects and markup stand below its layers.
floor 'advtalk/(draw|markup)' 'advtalk/layer|layer'

[ "$failed" -eq 0 ] || exit 1
echo "library headers stay in their folders, and the game's code on its floors"
