#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with clang (in build-fuzz/) and
# runs each for a short while from its seed corpus, all at once, so that they
# keep building and a reader that crashes on its own seeds or on what a few
# seconds of fuzzing find is caught. Longer runs: see tests/fuzz/CMakeLists.txt.
#   PHAX_FUZZ_SECONDS  seconds per target (default 20)
#   usage: tools/fuzz-briefly.sh [clang-build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${PHAX_FUZZ_SECONDS:-20}"

# A clang build folder that already holds the fuzz targets (the test script
# passes its own) may be named as the first argument.
build="${1:-build-fuzz}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
if [ $# -eq 0 ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DPHAX_BUILD_FUZZ=ON \
    -DPHAX_BUILD_TESTS=OFF -DPHAX_BUILD_BENCH=OFF -DPHAX_BUILD_GUI=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)"
fi

fuzz="tests/fuzz"
# target | dictionary | seed corpora
targets=(
  "fuzz_data_files|data_files.dict|$fuzz/corpus/data_files"
  "fuzz_image_files|image_files.dict|$fuzz/corpus/image_files"
  "fuzz_small_files|small_files.dict|$fuzz/corpus/small_files"
  "fuzz_files_by_name|data_files.dict|$fuzz/corpus/data_files $fuzz/corpus/image_files $fuzz/corpus/small_files"
)

work="$(mktemp -d /tmp/phax-fuzz.XXXXXX)"
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$PWD/$fuzz/lsan.supp"
pids=()
for entry in "${targets[@]}"; do
  IFS='|' read -r target dict seeds <<<"$entry"
  mkdir -p "$work/$target"
  # shellcheck disable=SC2086 # the seed corpora are a list
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$fuzz/$dict" -artifact_prefix="$work/$target/" "$work/$target" $seeds \
    >"$work/$target.log" 2>&1 &
  pids+=("$!")
done

failed=0
i=0
for entry in "${targets[@]}"; do
  target="${entry%%|*}"
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/$target.log" || echo done)"
  else
    echo "$target FAILED:"
    tail -n 40 "$work/$target.log"
    for crash in "$work/$target"/crash-* "$work/$target"/leak-* "$work/$target"/timeout-*; do
      [ -e "$crash" ] && echo "input: $(base64 -w0 "$crash")"
    done
    failed=1
  fi
  i=$((i + 1))
done
exit "$failed"
