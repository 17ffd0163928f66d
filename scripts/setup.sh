#!/usr/bin/env bash
# Installs the Debian packages the app and its tests need (idempotent), then configures and builds.
# Usage: scripts/setup.sh [--target T] [build-dir] [extra cmake args...]  (--target: build only T)
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
      libsimpleini-dev libpng-dev fonts-dejavu-core libgtest-dev googletest libbenchmark-dev
      clang-14 libclang-rt-14-dev xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
target=()
if [ "${1:-}" = "--target" ]; then target=(--target "$2"); shift 2; fi
build="${1:-build}"; shift || true
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" "${target[@]}"
