#!/usr/bin/env bash
# Instructions per sprite of frame_cost_bench's three sides (kit, direct peer, batched peer), counted by
# callgrind over one timed frame's issuing (the bench instruments only that; the renderer's queue runs and the
# warm-up go uninstrumented). Each side's count is the inclusive cost of its entry function divided by the
# sprites. The window cases need a display: the script runs under xvfb-run when DISPLAY is unset.
#   bench/frame_cost_callgrind.sh [build-dir] [sprites...]     (defaults: build, 1000 3000)
set -euo pipefail
build=${1:-build}
shift || true
sprites=("$@")
[ ${#sprites[@]} -gt 0 ] || sprites=(1000 3000)
bench=$(realpath "$build/bench/frame_cost_bench")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
wrap=()
[ -n "${DISPLAY:-}" ] || wrap=(xvfb-run -a)

printf '%-8s %-7s %-8s %8s %8s %8s %10s %11s\n' renderer sprites case kit direct batched kit/direct kit/batched
for renderer in Window Software; do
  for n in "${sprites[@]}"; do
    for changes in 1 0; do
      file="$out/cg.$renderer.$n.$changes"
      # One iteration: under callgrind the first exceeds any minimum time.
      (cd "$out" && "${wrap[@]}" valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
        --toggle-collect='*ExecuteQueue*' --toggle-collect='kit::testing::SubmitDirectQuads*' \
        --toggle-collect='peers::BatchedQuads::Submit*' --callgrind-out-file="$file" "$bench" \
        --benchmark_filter="BM_FrameCost$renderer/$n/2/$changes\$" --benchmark_min_time=0.000001 \
        --benchmark_format=json >"$file.json" 2>"$file.err")
      grep -q '"iterations": 1,' "$file.json" || { echo "expected one iteration: $file.json" >&2; exit 1; }
      callgrind_annotate --inclusive=yes "$file" >"$file.txt"
      inclusive() { grep -m1 -F "$1" "$file.txt" | awk '{gsub(",", "", $1); print $1}'; }
      kit=$(inclusive 'ExecuteQueue()')
      direct=$(inclusive 'SubmitDirectQuads(')
      batched=$(inclusive 'BatchedQuads::Submit(')
      case_name=$([ "$changes" = 1 ] && echo changes || echo layered)
      awk -v r="$renderer" -v n="$n" -v c="$case_name" -v k="$kit" -v d="$direct" -v b="$batched" 'BEGIN {
        printf "%-8s %-7s %-8s %8.0f %8.0f %8.0f %10.2f %11.2f\n", r, n, c, k / n, d / n, b / n, k / d, k / b }'
    done
  done
done
