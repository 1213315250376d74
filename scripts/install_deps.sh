#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tools and its tests need.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# libcairo2-dev (last line): tools/imagegen draws the demo pictures with cairo; building the content needs
# it, so playing needs it as much as testing does.
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev \
  libsdl2-dev libpng-dev zlib1g-dev libogg-dev libvorbis-dev \
  liblua5.3-dev libboost-dev libmsgpack-cxx-dev librapidxml-dev libcurl4-openssl-dev libfreetype-dev \
  libgtest-dev libbenchmark-dev fonts-ipafont-gothic xvfb xauth x11-utils libgl1-mesa-dri python3 \
  libcairo2-dev >/dev/null
