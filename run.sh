#!/usr/bin/env bash
# Builds PHAX (optimised) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./tools/ensure-packages.sh
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPHAX_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)" --target phax
exec ./build/phax "$@"
