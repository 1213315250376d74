#!/usr/bin/env bash
# The kit with a real window: runs the game under Xvfb (OpenGL or software renderer, not the headless
# path the tests use), and checks that it exits 0, leaves its screenshot and titles its window with the
# measured frame rate.
set -euo pipefail
# The tests run headless; this check is about the real window.
unset QUILLMOOR_HEADLESS
cd "$(dirname "$0")/../.."
command -v xvfb-run >/dev/null || { echo "kitcore: xvfb-run missing"; exit 1; }
shot=$(mktemp --suffix=.png)
titles=$(mktemp)
trap 'rm -f "$shot" "$titles"' EXIT
cat > "$titles.sh" <<'INNER'
#!/usr/bin/env bash
cd build/game
QUILLMOOR_FRAMES=300 QUILLMOOR_SCREENSHOT="$1" ./quillmoor &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  if command -v xprop >/dev/null; then
    for w in $(xwininfo -root -children 2>/dev/null | grep -oE '0x[0-9a-f]+'); do
      xprop -id "$w" WM_NAME 2>/dev/null | grep -o '"Quillmoor[^"]*"' || true
    done >> "$2"
  fi
  sleep 0.1
done
wait "$pid"
INNER
chmod +x "$titles.sh"
rm -f "$shot"
status=0
timeout 120 xvfb-run -a -s "-screen 0 1920x1080x24" "$titles.sh" "$shot" "$titles" || status=$?
rm -f "$titles.sh"
[ "$status" -eq 0 ] || { echo "kitcore: the game under Xvfb exited with $status"; exit 1; }
[ -s "$shot" ] || { echo "kitcore: no screenshot written"; exit 1; }
if command -v xprop >/dev/null; then
  grep -q 'Quillmoor ver1.03 FPS\[[0-9]*\]' "$titles" || { echo "kitcore: the title never showed the rate"; sort -u "$titles"; exit 1; }
  echo "kitcore: titles seen: $(sort -u "$titles" | tr '\n' ' ')"
fi
echo "kitcore: windowed run passed"
