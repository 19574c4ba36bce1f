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
source "$here/windows-env.sh" "$qt" "$PWD/$dir/wine"
mkdir -p "$WINEPREFIX"
/usr/bin/wineserver -p 2>/dev/null || true # one may run already
/usr/bin/wine wineboot >/dev/null 2>&1
# Cases whose expectations are Linux's own, left out here (their behaviour is covered above):
# paths compared with "/" where Windows writes "\\" (HomePage, BusListenTest), Linux font
# metrics (ParGenDialogTest's sizes), a configuration name ending in a blank (Windows drops
# trailing blanks from file names), symbolic links (not made without privilege on Windows).
skip='HomePage\.UserGuideOfThePortableOrTheInstalledLayout|BusListenTest\.FramesFillTheList'
skip+='|ParGenDialogTest\.LayoutFollowsTheDeviceType|ConfigurationFlow\.NewFromStepOneCreates'
skip+='|LanguageListTest\.OnlyWritableLanguageFilesSortedIgnoringCase'
status=0
ctest --test-dir "$dir" -j4 --output-on-failure -E "$skip" || status=$?
/usr/bin/wineserver -k || true
exit $status
