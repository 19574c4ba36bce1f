#!/usr/bin/env bash
# Builds the configurator and starts it (installing the packages it needs when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh build
app=build/bin/Quillmarch_NMEA2000_Ethernet
echo "Built: build/bin/cf40718 (command-line tool)"
if [[ ! -x $app ]]; then
  echo "The configurator is not part of this build yet; the command-line tool is ready."
  exit 0
fi
echo "Built: $app (configurator)"
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && ${QT_QPA_PLATFORM:-} != offscreen ]]; then
  echo "No display found: the configurator needs a desktop session." >&2
  echo "On a machine without one, run it under a virtual display:" >&2
  echo "  apt-get install xvfb && xvfb-run -a $app" >&2
  exit 1
fi
exec "$app" "$@"
