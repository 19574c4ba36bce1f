#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for a bounded time from its seeds: scripts/fuzz.sh [SECONDS PER TARGET, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCF_FUZZ=ON -DCF_BUILD_UI=OFF -DCF_BUILD_TESTS=OFF -DCF_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_all
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
for target in build-fuzz/fuzz/fuzz_*; do
  [[ -x $target ]] || continue
  name=${target##*/fuzz_}
  corpus=$(mktemp -d)
  seeds=fuzz/seeds/$name
  [[ -d $seeds ]] || seeds=""
  if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
       -artifact_prefix="build-fuzz/crash-$name-" "$corpus" $seeds >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -Eo 'Done [0-9]+ runs' "build-fuzz/$name.log" | tail -1), no crash"
  else
    echo "fuzz $name: FAILED"
    tail -40 "build-fuzz/$name.log"
    failed=1
  fi
  rm -rf "$corpus"
done
exit $failed
