#!/usr/bin/env bash
# Installs the Debian 12 packages of the given purposes, one list each in scripts/packages/<purpose>.txt
# (play: build and play the game; test: the tests and checks on top). With no purpose, every list.
# Waits for another apt or dpkg run to let go of its lock rather than failing.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
purposes=("$@")
[ ${#purposes[@]} -gt 0 ] || purposes=(play test)
packages=()
for purpose in "${purposes[@]}"; do
  [ -f "scripts/packages/$purpose.txt" ] || { echo "install_deps: no package list for '$purpose'"; exit 1; }
  mapfile -t -O "${#packages[@]}" packages < <(grep -v '^#' "scripts/packages/$purpose.txt" | grep .)
done
# apt-get waits for dpkg's lock by itself (DPkg::Lock::Timeout), but not for the package lists' lock that
# another update holds: that one is tried again, for as long.
lock_wait=(-o DPkg::Lock::Timeout=900)
deadline=$((SECONDS + 900))
until errors=$($SUDO apt-get "${lock_wait[@]}" update -qq 2>&1 >/dev/null); do
  if [[ "$errors" != *"Could not get lock"* ]] || [ "$SECONDS" -ge "$deadline" ]; then
    echo "$errors" >&2
    exit 1
  fi
  sleep 5
done
$SUDO apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
