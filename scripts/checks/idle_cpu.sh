#!/usr/bin/env bash
# What the idle game costs: the headless title's CPU over 300 frames (the difference of a 600- and a
# 300-frame run, so start-up and shutdown cancel out) with its pace, and in a window under Xvfb the main
# thread's CPU against a minimal vsync/SDL_Delay-paced SDL program (scripts/checks/vsync_reference.cpp, the
# vsync_reference target).
# Prints figures for the record; a measurement, not a pass/fail check. Needs build/ and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build-idle-check
mkdir -p "$out"
cmake --build build --target vsync_reference
reference=build/checks/vsync_reference
cat > "$out/measure.py" <<'PY'
import os, resource, subprocess, sys, time
game = os.path.abspath("build/game/quillmoor")
reference = os.path.abspath(sys.argv[2])
tick = os.sysconf("SC_CLK_TCK")

def run_headless(frames):
    env = dict(os.environ, QUILLMOOR_HEADLESS="1", QUILLMOOR_FRAMES=str(frames))
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run([game], cwd=os.path.dirname(game), env=env, check=True, stdout=subprocess.DEVNULL)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)

def main_thread_cpu(pid):
    with open("/proc/%d/task/%d/stat" % (pid, pid)) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick

def run_windowed(command, env, settle=3.0, span=6.0):
    proc = subprocess.Popen(command, cwd=os.path.dirname(command[0]), env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    time.sleep(settle)
    c0, t0 = main_thread_cpu(proc.pid), time.monotonic()
    time.sleep(span)
    c1, t1 = main_thread_cpu(proc.pid), time.monotonic()
    proc.kill()
    proc.wait()
    return (c1 - c0) / (t1 - t0)

if sys.argv[1] == "headless":
    w1, c1 = run_headless(300)
    w2, c2 = run_headless(600)
    if w2 <= w1:  # a loaded machine can slow the shorter run past the longer one: no figure then
        print("headless title: the 600-frame run took no longer than the 300-frame one (%.2f s, %.2f s)" % (w2, w1))
        sys.exit(0)
    print("headless title, 300 frames: %.1f%% of a core, %.1f frames a second (%.2f s CPU over %.2f s)"
          % (100 * (c2 - c1) / (w2 - w1), 300 / (w2 - w1), c2 - c1, w2 - w1))
else:
    env = {k: v for k, v in os.environ.items() if k != "QUILLMOOR_HEADLESS"}
    game_share = run_windowed([game], dict(env, QUILLMOOR_FRAMES="1200"))
    ref_share = run_windowed([reference, "1200"], env)
    print("window under Xvfb, main thread: title %.1f%% of a core, vsync-paced SDL program %.1f%% (%.2fx)"
          % (100 * game_share, 100 * ref_share, game_share / ref_share if ref_share > 0 else float("inf")))
PY
python3 "$out/measure.py" headless "$reference"
source scripts/lib/xvfb.sh
trap stop_xvfb EXIT
start_xvfb
SDL_VIDEODRIVER=x11 python3 "$out/measure.py" window "$reference"
