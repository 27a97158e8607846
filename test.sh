#!/usr/bin/env bash
# Builds PHAX with AddressSanitizer and UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./tools/ensure-packages.sh
# ccache: paths relative to the checkout, so a fresh clone elsewhere hits
# the cache that an earlier build filled.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DPHAX_SANITIZE=ON
cmake --build build-test -j "$jobs"
cd build-test
ctest --output-on-failure -j "$jobs" --timeout 1500
