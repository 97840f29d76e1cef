#!/usr/bin/env bash
# Measures how often the idle program wakes up and how much CPU it takes: starts it
# under Xvfb with a fresh HOME, lets it settle (and any sync window close), then
# counts the context switches of all its threads over a few seconds (from
# /proc/<pid>/task/*/status) and its CPU time (from /proc/<pid>/stat), and prints
# them per second and per thread name.
# Once with no device, once with each emulated family alone, and once with all of
# them (the devices of "all", or the families given); then a summary of what each adds to the figures with no device.
#   bench/idle-wakeups.sh <path to Lumenstation> [families, comma-separated] [seconds] [settle seconds]
set -euo pipefail

app=${1:?path to the Lumenstation program}
families=${2:-Kelpin,Dovrin,Orvane,Tarvik,Zorvin,Halvo,Merrow,Quenta,Ystrel,Castel,Brisel,Fennick}
together=${2:-all}   # the last run: the devices of "all", or the families given
seconds=${3:-5}
settle=${4:-10}   # start-up, the first scans and a connected device's first sync
sync_limit=180    # the longest wait for a sync still running after the settling time
ticks=$(getconf CLK_TCK)

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x800x24" bash "$0" "$@"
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

cpu_ticks() {   # pid -> user plus system time of all its threads, in clock ticks
    # The name in field 2 may hold spaces, so the fields are counted after its ")".
    sed 's/.*) //' /proc/"$1"/stat | awk '{ print $12 + $13 }'
}

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

measure() {   # label, extra arguments
    local label=$1; shift
    local home; home=$(mktemp -d)
    HOME="$home" "$app" "$@" > "$home/app.out" 2>&1 &
    local pid=$!
    sleep "$settle"
    # A connected device's first sync can outlast the settling time (one request per poll):
    # what runs then is the sync, not idling. Wait for its window to go, then a little more.
    local waited=0
    while [ "$waited" -lt "$sync_limit" ] && xdotool search --onlyvisible --name '^Syncing' > /dev/null 2>&1; do
        sleep 1; waited=$((waited + 1))
    done
    [ "$waited" -gt 0 ] && sleep 2
    local before after cpu_before cpu_after
    before=$(switches "$pid" 2> "$home/before"); cpu_before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(switches "$pid" 2> "$home/after"); cpu_after=$(cpu_ticks "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -F "\t" -v label="$label" -v s="$seconds" -v total=$((after - before)) \
        -v cpu=$((cpu_after - cpu_before)) -v hz="$ticks" -v summary="$summary" '
        NR == FNR { b[$1] += $2; next }
        { a[$1] += $2 }
        END {
            printf "%s: %.1f wake-ups per second, %.2f%% CPU\n", label, total / s, 100 * cpu / hz / s
            for (n in a) if (a[n] - b[n] > 0) printf "    %-20s %.1f/s\n", n, (a[n] - b[n]) / s
            printf "%s\t%.1f\t%.2f\n", label, total / s, 100 * cpu / hz / s >> summary
        }' "$home/before" "$home/after"
    rm -rf "$home"
}

measure "no device"
IFS=, read -r -a list <<< "$families"
for family in "${list[@]}"; do
    measure "$family" --emulate-devices="$family"
done
measure "together ($together)" --emulate-devices="$together"

echo
echo "Added to the figures with no device (wake-ups per second, CPU points):"
awk -F "\t" 'NR == 1 { w = $2; c = $3; next }
             { printf "    %-24s %+8.1f/s %+7.2f\n", $1, $2 - w, $3 - c }' "$summary"
