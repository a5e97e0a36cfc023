#!/usr/bin/env bash
# Usage: startup.sh [ROUNDS] PROGRAM [PROGRAM ...]
# Start-up of the editor as a user meets it: on one virtual X server, with the
# settings already written (no first-run questions), each program is started in
# turn, ROUNDS times (default 9), alternating so that the machine's drift falls
# on all alike. For each start it takes the time until the main window exists
# and the resident memory after two idle seconds, then ends the program. Prints
# the median and range of both for each program. Needs Xvfb and xdotool.
set -euo pipefail

rounds=9
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
    rounds=$1
    shift
fi
[ $# -ge 1 ] || { sed -n '2,2p' "$0"; exit 2; }

tmp=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/share XDG_CONFIG_HOME=$tmp/home/config
export XDG_CACHE_HOME=$tmp/home/cache XDG_RUNTIME_DIR=$tmp/home/runtime
mkdir -p "$XDG_DATA_HOME/Movra Animator" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[Movra.Settings]\n' >"$XDG_DATA_HOME/Movra Animator/Movra.ini"

display=:$((150 + $$ % 700))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# One start: prints "SECONDS KILOBYTES".
measure() {
    local program=$1 started pid elapsed rss
    started=$(date +%s.%N)
    "$program" >/dev/null 2>"$tmp/stderr" &
    pid=$!
    until xdotool search --name '^Untitled - Movra Animator' >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "$program ended before its window came up:" >&2; cat "$tmp/stderr" >&2; exit 1; }
        sleep 0.005
    done
    elapsed=$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { print to - from }')
    sleep 2
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$elapsed $rss"
}

# Warms the file cache; a program that fails here fails again below, and says why.
for program in "$@"; do (measure "$program" >/dev/null 2>&1) || true; done
for _ in $(seq 1 "$rounds"); do
    for i in $(seq 1 $#); do
        measure "${!i}" >>"$tmp/results.$i"
    done
done

summary() { # column, unit scale: median (min-max)
    sort -n | awk -v scale="$1" '{ v[NR] = $1 / scale } END { printf "%.3g (%.3g-%.3g)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
for i in $(seq 1 $#); do
    seconds=$(cut -d' ' -f1 "$tmp/results.$i" | summary 1)
    megabytes=$(cut -d' ' -f2 "$tmp/results.$i" | summary 1024)
    echo "${!i}: to the window ${seconds} s, resident at idle ${megabytes} MB"
done
