#!/usr/bin/env bash
# Builds the Windows programs and packages (scripts/package-windows.sh) and tests them under
# wine: the test programs through ctest in a wine prefix of their own (build-win/wine), then the
# installer in a fresh prefix (build-win/wine-install): a silent install, the installed
# cf40718.exe --version, the configurator started from the installed folder with Windows' own
# platform on a virtual screen and closed as a user closes it, and a silent uninstall.
# Wine's background server is started before ctest and stopped after it: otherwise every test
# waits seconds for it, or ctest waits on its pipe. WINEDEBUG stays at its default: -all would
# hide a missing DLL too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/.."
dir=${1:-build-win}
bash "$here/package-windows.sh" "$dir" >/dev/null
qt=$(bash "$here/build-qt-mingw.sh")
version=$(sed -n 's/^project(CF40718 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
source "$here/windows-env.sh" "$qt" "$PWD/$dir/wine"
start_wine() {
  mkdir -p "$WINEPREFIX"
  /usr/bin/wineserver -p 2>/dev/null || true # one may run already
  /usr/bin/wine wineboot >/dev/null 2>&1
}

echo "-- test programs under wine"
start_wine
# Cases whose expectations are Linux's own, left out here (their behaviour is covered above):
# paths compared with "/" where Windows writes "\" (HomePage, BusListenTest), Linux font
# metrics (ParGenDialogTest's sizes), symbolic links (not made without privilege on Windows).
skip='HomePage\.UserGuideOfThePortableOrTheInstalledLayout|BusListenTest\.FramesFillTheList'
skip+='|ParGenDialogTest\.LayoutFollowsTheDeviceType'
skip+='|LanguageListTest\.OnlyWritableLanguageFilesSortedIgnoringCase'
skip+='|AtomicReplace\.WholeOrRefusedNeverThroughALink|FilesTogether\.AllOrNoneAndFinishedAfterACut'
skip+='|Folders\.RenamesAndRemovalsNeverFollowALink|FileDialogs\.TheNameComesFromTheConfiguration'
skip+='|DataMapUiTest\.DataMapSavedAsCsvAndHtml|WizardRun\.FirmwareWantsItsFile'
status=0
ctest --test-dir "$dir" -j4 --output-on-failure -E "$skip" || status=$?
((status == 0)) || { /usr/bin/wineserver -k || true; exit $status; }

echo "-- cf40718.exe under wine: the Linux build's images, byte for byte"
# The same configuration built by both programs, in folders whose names hold a blank and "ü";
# then the Windows tool's other commands on it, its JSON read back.
linux_cli=${CF_LINUX_BUILD:-build}/bin/cf40718
if [[ -x $linux_cli ]]; then
  cmp_dir=$PWD/$dir/cli-check
  rm -rf "$cmp_dir"
  for side in "linux ü" "windows ü"; do
    mkdir -p "$cmp_dir/$side"
    cp tests/data/image/example2/ParGen.xml tests/data/image/example2/RCobDef.xml "$cmp_dir/$side/"
  done
  "$linux_cli" build-images "$cmp_dir/linux ü" >/dev/null
  win_conf=$(cf_win_path "$cmp_dir/windows ü")
  exe=$dir/bin/cf40718.exe
  /usr/bin/wine "$exe" build-images "$win_conf" >/dev/null
  for image in bank.bin bank2.bin; do
    cmp "$cmp_dir/linux ü/bin/$image" "$cmp_dir/windows ü/bin/$image" ||
      { echo "cf40718.exe wrote another $image than the Linux build" >&2; exit 1; }
  done
  /usr/bin/wine "$exe" check "$win_conf" >/dev/null
  /usr/bin/wine "$exe" learn "$(cf_win_path "$dir/bin/examples/boat.candump")" --into "$win_conf" >/dev/null
  /usr/bin/wine "$exe" map "$win_conf" --format json | tr -d '\r' | python3 -c 'import json, sys; json.load(sys.stdin)'
  echo "bank.bin and bank2.bin alike; check, learn --into and map --format json work"
else
  echo "no Linux build at $linux_cli: the images are not compared" >&2
  exit 1
fi
/usr/bin/wineserver -k || true

echo "-- the installer in a fresh wine prefix"
export WINEPREFIX=$PWD/$dir/wine-install
unset WINEPATH # the installed programs bring their own libraries
# A server left by an earlier run is ended while its prefix still exists to name it.
[[ -d $WINEPREFIX ]] && { /usr/bin/wineserver -k 2>/dev/null || true; }
rm -rf "$WINEPREFIX"
start_wine
/usr/bin/wine "$dir/package/CF40718-$version-setup.exe" /S
installed="$WINEPREFIX/drive_c/Program Files/CF40718"
win_installed='C:\Program Files\CF40718'
[[ -f "$installed/bin/cf40718.exe" ]] || { echo "setup.exe /S installed nothing" >&2; exit 1; }
shown=$(/usr/bin/wine "$win_installed\\bin\\cf40718.exe" --version 2>/dev/null | tr -d '\r')
[[ $shown == "cf40718 $version "* ]] || { echo "installed cf40718.exe --version: $shown" >&2; exit 1; }
echo "installed: $shown"
# The configurator with the windows platform under Xvfb: it opens its main window, makes the
# user's workspace in %LOCALAPPDATA%\CF40718, and ends with status 0 when asked to close.
unset WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR
export WIN_INSTALLED=$win_installed
# Wine's desktop process must start on the virtual screen: the server started without one goes.
/usr/bin/wineserver -k || true
/usr/bin/wineserver -w || true
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash -c '
  set -u
  /usr/bin/wine "$WIN_INSTALLED\\bin\\Quillmarch_NMEA2000_Ethernet.exe" >/dev/null 2>&1 &
  pid=$!
  # Asked to close (WM_CLOSE, as the close button of the window does) once its window is up
  # (a few seconds in a new prefix; a close sent before that reaches no window), then again
  # every few seconds until it ends.
  sleep 8
  for _ in $(seq 1 20); do
    kill -0 $pid 2>/dev/null || break
    /usr/bin/wine taskkill /IM Quillmarch_NMEA2000_Ethernet.exe >/dev/null 2>&1 || true
    for _ in $(seq 1 30); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  done
  if kill -0 $pid 2>/dev/null; then
    kill $pid
    echo "the installed configurator did not close when asked" >&2
    exit 1
  fi
  wait $pid || { echo "the installed configurator ended with status $?" >&2; exit 1; }'
workspace=$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -path '*/AppData/Local/CF40718')
[[ -n $workspace && -d $workspace/PROJECTS ]] ||
  { echo "no workspace in %LOCALAPPDATA%\\CF40718" >&2; exit 1; }
echo "the installed configurator opened and closed; its workspace is %LOCALAPPDATA%\\CF40718"
# The uninstaller runs a copy of itself from the temporary folder and returns at once.
/usr/bin/wine "$win_installed\\Uninstall.exe" /S
for _ in $(seq 1 100); do [[ -e "$installed/bin" ]] || break; sleep 0.2; done
[[ ! -e "$installed/bin" ]] || { echo "the uninstaller left the programs" >&2; exit 1; }
echo "uninstalled"
/usr/bin/wineserver -k || true
