#!/usr/bin/env bash
# Measures how often the idle program wakes up: starts it under Xvfb with a fresh
# HOME, lets it settle, then counts the context switches of all its threads over
# a few seconds (from /proc/<pid>/task/*/status) and prints them per second and
# per thread name. Once with no device, once with the emulated devices (or the
# device list given as the second argument).
#   bench/idle-wakeups.sh <path to Lumenstation> [emulated devices] [seconds]
set -euo pipefail

app=${1:?path to the Lumenstation program}
devices=${2:-all}
seconds=${3:-5}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

switches() {   # pid -> "<total>" and per-thread lines "<name> <count>" on stderr
    local total=0 name count
    for task in /proc/"$1"/task/*; do
        name=$(cat "$task/comm" 2>/dev/null) || continue
        count=$(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$task/status" 2>/dev/null) || continue
        total=$((total + count))
        printf "%s\t%s\n" "$name" "$count" >&2
    done
    echo "$total"
}

measure() {   # label, extra arguments
    local label=$1; shift
    local home; home=$(mktemp -d)
    HOME="$home" "$app" "$@" > "$home/app.out" 2>&1 &
    local pid=$!
    sleep 3   # start-up and the first scans
    local before after
    before=$(switches "$pid" 2> "$home/before")
    sleep "$seconds"
    after=$(switches "$pid" 2> "$home/after")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -F "\t" -v label="$label" -v s="$seconds" -v total=$((after - before)) '
        NR == FNR { b[$1] += $2; next }
        { a[$1] += $2 }
        END {
            printf "%s: %.1f wake-ups per second\n", label, total / s
            for (n in a) if (a[n] - b[n] > 0) printf "    %-20s %.1f/s\n", n, (a[n] - b[n]) / s
        }' "$home/before" "$home/after"
    rm -rf "$home"
}

measure "idle, no device"
measure "idle, emulated devices ($devices)" --emulate-devices="$devices"
