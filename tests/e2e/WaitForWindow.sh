#!/usr/bin/env bash
# Runs under xvfb-run: for each TITLE PROGRAM FILE given, starts the program on
# the file, waits for a window titled exactly TITLE, says what came up and
# whether the program had mapped the video or sound libraries by then, and ends the program. Exits with the number of windows that did not come up.
# Usage: WaitForWindow.sh TITLE PROGRAM FILE [TITLE PROGRAM FILE ...]
set -u
missing=0
while [ $# -ge 3 ]; do
    title=$1 program=$2 file=$3
    shift 3
    "$program" "$file" &
    pid=$!
    found=no
    for _ in $(seq 1 100); do
        if xdotool search --name "^${title}\$" >/dev/null 2>&1; then
            found=yes
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    echo "$file: $found"
    if grep -qE 'libavcodec|libavformat|movra_video' "/proc/$pid/maps" 2>/dev/null; then
        echo "  maps the video libraries"
    fi
    if grep -qE 'libQt6Multimedia|libpulse|movra_audio' "/proc/$pid/maps" 2>/dev/null; then
        echo "  maps the sound libraries"
    fi
    [ $found = yes ] || missing=$((missing + 1))
    for window in $(xdotool search --name '.' 2>/dev/null); do
        echo "  window: $(xdotool getwindowname "$window")"
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
done
exit $missing
