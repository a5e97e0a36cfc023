#!/usr/bin/env bash
# Runs under xvfb-run: starts a program, waits for a window whose title is
# exactly TITLE, prints the titles seen, and ends the program.
# Usage: WaitForWindow.sh TITLE PROGRAM [ARGUMENTS...]
set -u
title=$1
shift
"$@" &
pid=$!
found=1
for _ in $(seq 1 100); do
    if xdotool search --name "^${title}\$" >/dev/null 2>&1; then
        found=0
        break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
for window in $(xdotool search --name '.' 2>/dev/null); do
    echo "window: $(xdotool getwindowname "$window")"
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $found
