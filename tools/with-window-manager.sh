#!/usr/bin/env bash
# Runs a command on a virtual display of the given size whose windows a
# window manager (openbox) places, decorates and activates, as on a user's
# desktop: where windows open, their title bars and which one holds the
# keyboard are only real with one running.
#
#   tools/with-window-manager.sh 1600x1000 ./build-test/tests/test_gui --gtest_filter=...
#
# The display is a free one that Xvfb picks itself; the script waits until
# openbox has taken the screen (its check window on the root), runs the
# command and ends both servers with it.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 WIDTHxHEIGHT command [arguments...]" >&2
  exit 2
fi
size=$1
shift

work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes the number of the display it took once it accepts clients.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/displayfd" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r number <"$work/displayfd" || {
  cat "$work/xvfb.log" >&2
  exit 1
}
export DISPLAY=":$number"

# No session manager, no autostart: just the window manager.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# openbox has taken the screen when it names its check window on the root.
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  if ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
  sleep 0.1
done

status=0
"$@" || status=$?
exit "$status"
