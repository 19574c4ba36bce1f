#!/usr/bin/env bash
# Builds the Windows programs and their tests with mingw-w64:
#   scripts/build-windows.sh [DIR [CMAKE OPTIONS...]]   (DIR defaults to build-win) Qt for mingw and the other libraries are built once into the cache
# (scripts/build-qt-mingw.sh, scripts/build-windows-deps.sh); the Linux build is not touched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/.."
dir=${1:-build-win}
shift $(($# > 0 ? 1 : 0))
qt=$(bash "$here/build-qt-mingw.sh")
deps=$(bash "$here/build-windows-deps.sh")
# Qt's own texts in the chosen language: Debian's translations (qt6-translations-l10n) serve the
# Windows build as they are.
mkdir -p "$qt/translations"
cp -u /usr/share/qt6/translations/qtbase_*.qm "$qt/translations/"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_ADDITIONAL_PACKAGES_PREFIX_PATH="$deps" \
  -DCF_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$dir"
