#!/usr/bin/env bash
# Runs every extra check in scripts/checks/ (ThreadSanitizer builds, short fuzz runs), with a timing line each;
# any failure fails CI.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
for check in scripts/checks/*.sh; do
  echo "== $check"
  TIMEFORMAT="== time: $check: %1R s wall, %1U s user + %1S s sys"
  time bash "$check"
done
