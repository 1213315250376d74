#!/usr/bin/env bash
# Quick clicks and key taps in a real window (a virtual X server): the X server presses and releases the left
# button, then the Z key, at once, three times each (scripts/checks/x_taps.py), while the driver reads the
# kit's input once a frame as the game does; every tap must be read as a press.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v Xvfb >/dev/null || { echo "window input: Xvfb missing"; exit 1; }
cmake --build build --target window_input_driver
source scripts/lib/xvfb.sh

out=$PWD/build-window-input-check
rm -rf "$out"
mkdir -p "$out"
driver=""
trap '[ -z "$driver" ] || kill -9 "$driver" 2>/dev/null || true; stop_xvfb' EXIT
start_xvfb

# SDL_VIDEODRIVER=x11: a start on any other driver has no window, so it fails rather than reading nothing.
(cd "$out" && exec env -u QUILLMOOR_HEADLESS SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  ../build/checks/window_input_driver 3) >"$out/driver.out" 2>&1 &
driver=$!
# Under load the window may take many seconds to come up; the driver gives up on its own after a minute of
# frames, and this wait only ends a run that never opens its window.
deadline=$((SECONDS + 600))
while ! grep -q '^ready$' "$out/driver.out" && kill -0 "$driver" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.2
done
grep -q '^ready$' "$out/driver.out" || { echo "window input: the window never came up"; cat "$out/driver.out"; exit 1; }
python3 scripts/checks/x_taps.py 3
status=0
wait "$driver" || status=$?
driver=""
cat "$out/driver.out"
[ "$status" -eq 0 ] || { echo "window input: not every tap was read as a press"; exit 1; }
echo "window input check passed"
