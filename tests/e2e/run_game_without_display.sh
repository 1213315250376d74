#!/usr/bin/env bash
# A start with no display and no video driver named (DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER and
# QUILLMOOR_HEADLESS unset), as over ssh or on a console: SDL falls back to a driver that shows nothing, and
# the game ends before its first frame with exit 1 and one line, in the log and on standard error, saying so
# and how to run without a window. A driver the user names (dummy, offscreen) is the one the game runs on,
# to an exit 0. Where SDL does find a display (a console's DRM device, say) the first check has nothing to
# see: it exits 77, which CTest counts as skipped, with the reason.
# Usage: run_game_without_display.sh <game folder>
set -uo pipefail
game=$(realpath "$1")
source "$(dirname "$0")/../../scripts/lib/scratch_game.sh"
scratch_game_copy "$game"
said="No display was found; QUILLMOOR_HEADLESS=1 runs the game without a window."
# XDG_RUNTIME_DIR too: a desktop session's Wayland socket there is found without WAYLAND_DISPLAY. The frame
# bound ends a run that opened a window; the time-out, one that would run on unseen.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u QUILLMOOR_HEADLESS -u SDL_VIDEODRIVER
            SDL_AUDIODRIVER=dummy QUILLMOOR_FRAMES=5)

# The video driver of the run's start line, or nothing when the kit did not start.
started_on() { sed -n 's/.*DxInit: [0-9]*x[0-9]* on the .* (video driver \(.*\))$/\1/p' "$log"; }

"${no_display[@]}" timeout 120 ./quillmoor 2>stderr.txt
rc=$?
driver=$(started_on)
if [ "$rc" -eq 0 ] && [ -n "$driver" ] && [ "$driver" != offscreen ] && [ "$driver" != dummy ]; then
  echo "skipped: SDL found a display here (video driver $driver), so a start without one cannot be seen"
  exit 77
fi
if [ "$rc" -eq 1 ] && grep -q "DxInit: SDL video could not start: " "$log"; then
  echo "skipped: SDL here has no driver to fall back to without a display: $(cat "$log")"
  exit 77
fi
[ "$rc" -eq 1 ] || fail "the start without a display exited with $rc (video driver ${driver:-none})"
[ "$(grep -c . "$log")" -eq 1 ] && grep -qF "$said" "$log" || fail "the log is not the one line: $said"
[ "$(grep -cF "$said" stderr.txt)" -eq 1 ] || fail "standard error does not say once: $said (it holds: $(cat stderr.txt))"

# The offscreen driver loads the system's EGL, which leaves allocations behind from a library unloaded by
# the exit: the sanitizer build's leak check would blame them on the game, naming no frame of it.
for named in dummy offscreen; do
  asan=${ASAN_OPTIONS:-}
  [ "$named" != offscreen ] || asan=${asan:+$asan:}detect_leaks=0
  "${no_display[@]}" SDL_VIDEODRIVER=$named ASAN_OPTIONS="$asan" timeout 120 ./quillmoor 2>stderr.txt
  rc=$?
  [ "$rc" -eq 0 ] || fail "the run on SDL_VIDEODRIVER=$named exited with $rc (standard error: $(cat stderr.txt))"
  [ "$(started_on)" = "$named" ] || fail "the run on SDL_VIDEODRIVER=$named did not start on it"
done
echo "a start without a display ended with exit 1 and one line; a driver named ran"
