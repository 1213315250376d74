#!/usr/bin/env bash
# The kit with a real window: runs the game under a virtual X server (OpenGL or software renderer, not the
# headless path the tests use) until its window title shows the measured frame rate, which the game first
# sets once pacing starts and then once a second, then asks it to quit (SDL turns SIGTERM into a quit
# request), and checks that it exits 0 and leaves its screenshot. Under load the first frames may take many
# seconds, so it waits for the title itself, at most ten minutes, never for a number of frames.
set -euo pipefail
# The tests run headless; this check is about the real window.
unset QUILLMOOR_HEADLESS
cd "$(dirname "$0")/../.."
command -v Xvfb >/dev/null || { echo "kitcore: Xvfb missing"; exit 1; }
source scripts/lib/xvfb.sh
out=$PWD/build-kitcore-check
rm -rf "$out"
mkdir -p "$out"
source scripts/lib/keep_build_save.sh
keep_build_save "$out"
game=""
trap '[ -z "$game" ] || kill -9 "$game" 2>/dev/null || true; stop_xvfb; restore_build_save' EXIT
start_xvfb

# SDL_VIDEODRIVER=x11: a start on any other driver has no window, so it fails at once rather than running
# window-less until the wait runs out.
(cd build/game && QUILLMOOR_SCREENSHOT="$out/shot.png" SDL_VIDEODRIVER=x11 exec ./quillmoor) >"$out/game.out" 2>&1 &
game=$!
rate_title=""
deadline=$((SECONDS + 600))
while [ -z "$rate_title" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$game" 2>/dev/null; do
  xwininfo -root -children 2>/dev/null | grep -o '"Quillmoor[^"]*"' >>"$out/titles" || true
  rate_title=$(grep -m1 -o '"Quillmoor ver1.03 FPS\[[0-9]*\]"' "$out/titles" || true)
  [ -n "$rate_title" ] || sleep 0.2
done
kill -TERM "$game" 2>/dev/null || true
status=0
wait "$game" || status=$?
game=""
cp build/game/save/Log.txt "$out/" 2>/dev/null || true
titles=$(sort -u "$out/titles" 2>/dev/null | tr '\n' ' ')
[ -n "$rate_title" ] || { echo "kitcore: the title never showed the rate in $SECONDS s; titles seen: $titles (game exit $status, log: $out/Log.txt)"; exit 1; }
[ "$status" -eq 0 ] || { echo "kitcore: the game under Xvfb exited with $status"; exit 1; }
[ -s "$out/shot.png" ] || { echo "kitcore: no screenshot written"; exit 1; }
echo "kitcore: titles seen: $titles"
echo "kitcore: windowed run passed"
