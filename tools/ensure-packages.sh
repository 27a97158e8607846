#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
#
# A fresh machine may be running its own apt-get (updates at boot) when this
# starts: apt waits for dpkg's lock, and a step that still fails (the lists'
# lock, a mirror that hiccups) is tried again a few times before giving up.
set -euo pipefail
packages=(cmake ninja-build g++ libwxgtk3.2-dev libgtk-3-dev libxpm-dev libgtest-dev libgmock-dev
  libbenchmark-dev xvfb xauth ccache python3 python3-numpy python3-scipy python3-skimage
  imagemagick openbox x11-utils clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Seconds that one apt-get call waits for dpkg's lock.
lock_wait=600
attempts=5

# Runs apt-get with its arguments, again after a pause when it fails.
apt_get() {
  local attempt
  for attempt in $(seq 1 "$attempts"); do
    if apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@"; then
      return 0
    fi
    if [ "$attempt" -lt "$attempts" ]; then
      echo "apt-get $1 failed (attempt $attempt of $attempts); trying again in 30 s" >&2
      sleep 30
    fi
  done
  echo "apt-get $1 failed $attempts times" >&2
  return 1
}

apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
