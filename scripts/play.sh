#!/usr/bin/env bash
# Installs what is needed, builds the game with its demo content (and the content tools it needs, nothing
# else) and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target quillmoor
exec build/game/quillmoor
