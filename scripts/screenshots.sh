#!/usr/bin/env bash
# Draws the configurator's main window and each of its dialogs into PNG files:
#   scripts/screenshots.sh [OUTPUT_FOLDER]     (default: docs/screenshots)
# BUILD_DIR names the build tree to use (default: build); SHOT_LANGUAGE the language to draw the
# windows in (a name from lang/, e.g. Deutsch; default: the program's own choice).
# The windows are drawn offscreen, so no display (and no Xvfb) is needed, on a sample workspace
# in a temporary folder with the shipped languages. The main window is also copied to
# docs/main-window.png and the bus log import to docs/bus-log-import.png, the pictures the
# README shows, and the windows the user guide shows to docs/guide/images/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
out=${1:-docs/screenshots}
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target cf_screenshots cf_languages
QT_QPA_PLATFORM=offscreen "$build/bin/cf_screenshots" "$out" "$build/bin/LANGUAGE" ${SHOT_LANGUAGE:+"$SHOT_LANGUAGE"}
mkdir -p docs
cp "$out/main-window.png" docs/main-window.png
cp "$out/TFImport_Bus_Log.png" docs/bus-log-import.png
mkdir -p docs/guide/images
for shot in main-window FNew_Project TFParGen TFReceive_NMEA2000_Frame TFImport_Bus_Log FBootTCP \
            FBootSer FSoftOptions; do
  cp "$out/$shot.png" "docs/guide/images/$shot.png"
done
echo "docs/main-window.png"
echo "docs/bus-log-import.png"
echo "docs/guide/images/"
