#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs their tests under wine, in a wine
# prefix of their own (build-win/wine). Wine's background server is started before ctest and
# stopped after it: otherwise every test waits seconds for it, or ctest waits on its pipe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/.."
dir=${1:-build-win}
bash "$here/build-windows.sh" "$dir"
qt=$(bash "$here/build-qt-mingw.sh")
export WINEPREFIX=$PWD/$dir/wine
export WINEARCH=win64
# The Qt and mingw runtime DLLs for the programs run from the build tree.
win_path() { # a Linux path as wine's drive Z: shows it
  local p
  p=$(realpath "$1")
  echo "Z:${p//\//\\}"
}
mingw_dll_dir() { dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")"; }
WINEPATH="$(win_path "$qt/bin");$(win_path "$(mingw_dll_dir libstdc++-6.dll)")"
export WINEPATH="$WINEPATH;$(win_path "$(mingw_dll_dir libwinpthread-1.dll)")"
# Wine hands Qt's variables over only with this prefix; offscreen needs a font folder.
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer dialogs in a new prefix
mkdir -p "$WINEPREFIX"
/usr/bin/wineserver -p
/usr/bin/wine wineboot >/dev/null 2>&1
status=0
ctest --test-dir "$dir" -j4 --output-on-failure || status=$?
/usr/bin/wineserver -k || true
exit $status
