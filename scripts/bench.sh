#!/usr/bin/env bash
# Builds and runs every benchmark of the project, then prints one table: each figure beside its
# floor and the ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
out=$(mktemp -d)
for b in build/bench/bench_*; do
  [[ -f $b && -x $b ]] || continue
  echo "running ${b##*/} ..." >&2
  "$b" --benchmark_format=json --benchmark_out="$out/${b##*/}.json" --benchmark_out_format=json \
    >/dev/null 2>"$out/${b##*/}.log" || { echo "${b##*/} failed:" >&2; cat "$out/${b##*/}.log" >&2; }
done
echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(free -g | awk '/Mem:/{print $2}') GiB"
python3 scripts/bench_table.py "$out"/*.json
rm -rf "$out"
