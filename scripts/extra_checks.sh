#!/usr/bin/env bash
# Runs every extra check in scripts/checks/ (ThreadSanitizer builds, short fuzz runs); any failure fails CI.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
for check in scripts/checks/*.sh; do
  echo "== $check"
  bash "$check"
done
