#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and benchmarks with.
#   tools/install-deps.sh [--bench]   --bench: also what only the benchmarks need
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libogre-1.12-dev zlib1g-dev
  xvfb xauth libgl1-mesa-dri
  libgtest-dev libbenchmark-dev nlohmann-json3-dev
  libtinygltf-dev libdraco-dev libmeshoptimizer-dev libsimdjson-dev
  clang libclang-rt-14-dev libstb-dev
  libsdl2-dev xdotool libx11-dev
  libcurl4-openssl-dev python3 openssl
  time
)
# The loading benchmark holds the viewer against assimp's import.
if [ "${1:-}" = "--bench" ]; then
  packages+=(libassimp-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
