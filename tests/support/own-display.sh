#!/bin/sh
# Runs one test program on an X server of its own. The clipboard, keyboard focus and top-level
# windows belong to a display, so test programs that run side by side on one display see each
# other's: a picture one copies changes the size of a new document another makes. The server
# chooses a free display number itself (-displayfd), which is race-free when many start at once.
set -eu
state=$(mktemp -d "${TMPDIR:-/tmp}/tavlora-display.XXXXXX")
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkfifo "$state/number"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$state/number" 2>"$state/log" &
server=$!
read -r number <"$state/number" || true
if [ -z "${number:-}" ]; then
  echo "own-display.sh: the X server did not start:" >&2
  cat "$state/log" >&2
  exit 1
fi
set +e
DISPLAY=":$number" WAYLAND_DISPLAY= "$@"
status=$?
exit $status
