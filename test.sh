#!/usr/bin/env bash
# Builds PHAX with AddressSanitizer and UBSan and runs every test: the core's
# tests also under clang (whose UBSan checks more, dynamic types among them),
# and the fuzz targets of the file readers briefly from their seed corpora.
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

# The core's tests and the fuzz targets, built once by clang.
CC=clang CXX=clang++ cmake -S . -B build-test-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DPHAX_SANITIZE=ON \
  -DPHAX_BUILD_GUI=OFF -DPHAX_BUILD_BENCH=OFF -DPHAX_BUILD_FUZZ=ON >/dev/null
cmake --build build-test-clang -j "$jobs"
(cd build-test-clang && ctest --output-on-failure -j "$jobs" --timeout 1500 -L core)

./tools/fuzz-briefly.sh build-test-clang

cd build-test
ctest --output-on-failure -j "$jobs" --timeout 1500
