#!/bin/sh
# Runs a command under an X server of its own: in_xvfb.sh WxHxDEPTH COMMAND...
# The server picks a free display itself and says which (-displayfd), so
# tests that start servers side by side never share one. (xvfb-run -a picks
# the number before its server holds it: two of them at once can get the
# same one, and the second test then talks to the first one's server until
# that one goes away.)
set -eu
screen="$1"
shift
dir=$(mktemp -d)
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
# The number is written once the server takes connections (within 30 s, on
# a loaded machine too).
tries=0
while [ ! -s "$dir/display" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 600 ]; then
        echo "in_xvfb.sh: the X server did not start:" >&2
        cat "$dir/log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done
DISPLAY=":$(tr -d '\n' <"$dir/display")"
export DISPLAY
status=0
"$@" || status=$?
exit "$status"
