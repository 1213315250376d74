#!/usr/bin/env bash
# Fails when a file outside kit/ includes a platform library's header (SDL, libpng, zlib, vorbis, curl, iconv).
root=${1:-.}
cd "$root" || exit 2
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.]|png\.h|pngconf|zlib\.h|vorbis/|ogg/|curl/|iconv\.h)' \
  --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' \
  engine stageworld advtalk gameflow app tools tests bench fuzz 2>/dev/null)
if [ -n "$hits" ]; then
  echo "platform headers included outside kit/:"
  echo "$hits"
  exit 1
fi
echo "platform headers stay in kit/"
