#!/usr/bin/env bash
# Start-up of the configurator under a real X server (Xvfb) against a separate minimal Qt Widgets
# program (bench_minimal_window, which links Qt Widgets alone): for each run, the time from the
# process's start until its window is mapped and viewable on the server, and the process's peak
# memory (VmHWM) at that moment. The runs of the two alternate; the medians and their ratios are
# printed (targets: time <= 1.5x, memory <= 1.3x). A benchmark, not a test.
#
#   bench/startup_xvfb.sh [BUILD_DIR] [RUNS]        defaults: build 21
set -euo pipefail
build=${1:-build}
runs=${2:-21}
app=$build/bin/Quillmarch_NMEA2000_Ethernet
minimal=$build/bench/bench_minimal_window
for p in "$app" "$minimal"; do [[ -x $p ]] || { echo "missing $p: build first" >&2; exit 1; }; done

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
until xdpyinfo -display "$display" >/dev/null 2>&1; do sleep 0.05; done

# One start: prints "milliseconds kilobytes". The window is the one whose title begins with
# `title`, once the server says it is viewable.
start_once() {
    local program=$1 title=$2 begin end tree id out hwm pid
    begin=$(date +%s%N)
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
    pid=$!
    for ((;;)); do
        tree=$(xwininfo -display "$display" -root -tree 2>/dev/null || true)
        id=$(awk -v t="\"$title" 'index($0, t) {print $1; exit}' <<<"$tree")
        if [[ -n $id ]]; then
            out=$(xwininfo -display "$display" -id "$id" 2>/dev/null || true)
            [[ $out == *IsViewable* ]] && break
        fi
        kill -0 "$pid" 2>/dev/null || { echo "$program ended before its window showed" >&2; exit 1; }
    done
    end=$(date +%s%N)
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((end - begin) / 1000000)) $hwm"
}

app_title="CF40718 Configurator"
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
: >"${TMPDIR:-/tmp}/startup_min.$$"
: >"${TMPDIR:-/tmp}/startup_app.$$"
for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
        start_once "$minimal" "Minimal window" >>"${TMPDIR:-/tmp}/startup_min.$$"
        start_once "$app" "$app_title" >>"${TMPDIR:-/tmp}/startup_app.$$"
    else
        start_once "$app" "$app_title" >>"${TMPDIR:-/tmp}/startup_app.$$"
        start_once "$minimal" "Minimal window" >>"${TMPDIR:-/tmp}/startup_min.$$"
    fi
done
min_ms=$(cut -d' ' -f1 "${TMPDIR:-/tmp}/startup_min.$$" | median)
min_kb=$(cut -d' ' -f2 "${TMPDIR:-/tmp}/startup_min.$$" | median)
app_ms=$(cut -d' ' -f1 "${TMPDIR:-/tmp}/startup_app.$$" | median)
app_kb=$(cut -d' ' -f2 "${TMPDIR:-/tmp}/startup_app.$$" | median)
rm -f "${TMPDIR:-/tmp}/startup_min.$$" "${TMPDIR:-/tmp}/startup_app.$$"
awk -v am="$app_ms" -v ak="$app_kb" -v mm="$min_ms" -v mk="$min_kb" -v n="$runs" 'BEGIN {
    printf "minimal window: %d ms, %.1f MB (median of %d)\n", mm, mk / 1024, n
    printf "configurator:   %d ms, %.1f MB (median of %d)\n", am, ak / 1024, n
    printf "ratio: time %.2f (target <= 1.5), memory %.2f (target <= 1.3)\n", am / mm, ak / mk
}'
