#!/usr/bin/env bash
# The Windows test programs' emulator (cmake/Windows.cmake): wine, started again when it fails
# before the program runs, with "failed to map the shared user data" (a clash in the address
# space that wine meets now and then at start-up). Anything else the program says or returns is
# passed on as it is.
err=$(mktemp)
trap 'rm -f "$err"' EXIT
rc=0
for _ in 1 2 3; do
  /usr/bin/wine "$@" 2>"$err"
  rc=$?
  grep -q 'failed to map the shared user data' "$err" || break
done
cat "$err" >&2
exit $rc
