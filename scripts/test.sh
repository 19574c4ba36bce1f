#!/usr/bin/env bash
# Builds and runs every test: once in the normal build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

echo "== normal build"
scripts/build.sh build
ctest --test-dir build --output-on-failure
echo "== packages (as the README builds them; the Windows ones in the Windows step below)"
CF_SKIP_WINDOWS=1 bash scripts/package.sh
echo "== Debian package"
scripts/test-package.sh build

echo "== sanitizer build"
scripts/build.sh build-asan -DCF_SANITIZE=ON -DCF_BUILD_BENCH=OFF
ctest --test-dir build-asan --output-on-failure

echo "== fuzzing (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)"
scripts/fuzz.sh "${CF_FUZZ_SECONDS:-30}"

echo "== Windows build and its tests under wine (scripts/test-windows.sh)"
windows_start=$SECONDS
bash scripts/test-windows.sh
echo "== Windows step took $((SECONDS - windows_start)) s"
