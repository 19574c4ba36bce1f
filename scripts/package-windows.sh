#!/usr/bin/env bash
# Builds the two Windows packages into build-win/package/ (scripts/build-windows.sh first):
#   CF40718-VERSION-windows.zip    the portable folder: the programs with the Qt and mingw
#                                  libraries they load, the shipped languages, the user guide;
#                                  its workspace is created beside the executable;
#   CF40718-VERSION-setup.exe      the installer (NSIS): Program Files\CF40718 with the
#                                  installed layout (bin\, share\cf40718\LANGUAGE,
#                                  share\doc\cf40718\guide), a Start menu entry "CF40718
#                                  Configurator" and an uninstaller; each user's workspace is
#                                  %LOCALAPPDATA%\CF40718.
# Debian has no windeployqt: the libraries are those the programs import (objdump -p), followed
# through the libraries they import in turn, and Qt's plugin folders.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/.."
dir=${1:-build-win}
bash "$here/build-windows.sh" "$dir"
qt=$(bash "$here/build-qt-mingw.sh")
version=$(sed -n 's/^project(CF40718 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=$PWD/$dir/package
stage=$out/stage
rm -rf "$stage" "$out"/CF40718-*-windows.zip "$out"/CF40718-*-setup.exe
mkdir -p "$stage/portable"
objdump=x86_64-w64-mingw32-objdump
dll_dirs=("$qt/bin"
  "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
  "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")

# Copies the DLLs `file` imports that are ours to ship (Qt's, mingw's) into `to`, and theirs.
copy_imports() { # file to
  local name found d
  while read -r name; do
    [[ -e "$2/$name" ]] && continue
    found=
    for d in "${dll_dirs[@]}"; do
      [[ -f "$d/$name" ]] && found="$d/$name" && break
    done
    [[ -n $found ]] || continue # a system DLL of Windows
    cp "$found" "$2/"
    copy_imports "$2/$name" "$2"
  done < <("$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p')
}

p=$stage/portable
cp "$dir"/bin/{Quillmarch_NMEA2000_Ethernet,cf40718,cf40718-listen}.exe "$p/"
for plugins in platforms styles imageformats canbus tls; do
  [[ -d "$qt/plugins/$plugins" ]] && cp -r "$qt/plugins/$plugins" "$p/"
done
for f in "$p"/*.exe "$p"/*/*.dll; do copy_imports "$f" "$p"; done
x86_64-w64-mingw32-strip --strip-unneeded "$p"/*.exe "$p"/*.dll "$p"/*/*.dll
mkdir -p "$p/translations"
cp "$qt"/translations/qtbase_*.qm "$p/translations/"
# Qt finds its plugins and translations beside the program.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$p/qt.conf"
cp -r "$dir/bin/LANGUAGE" "$dir/bin/guide" "$dir/bin/examples" "$p/"
mkdir -p "$p/licenses/canboat-pgns"
pgns=node_modules/@canboat/pgns
cp "$( [[ -f $pgns/LICENSE ]] && echo $pgns/LICENSE || echo packaging/licenses/Apache-2.0.txt)" \
  "$p/licenses/canboat-pgns/LICENSE"
cp "$( [[ -f $pgns/NOTICE ]] && echo $pgns/NOTICE || echo packaging/licenses/canboat-pgns-NOTICE.txt)" \
  "$p/licenses/canboat-pgns/NOTICE"

# The portable zip: one folder of that name.
zipname=CF40718-$version-windows
rm -rf "${stage:?}/$zipname"
cp -r "$p" "$stage/$zipname"
(cd "$stage" && zip -qr -X "$out/$zipname.zip" "$zipname")

# The installed layout, then the installer.
i=$stage/installed
mkdir -p "$i/share/cf40718" "$i/share/doc/cf40718"
cp -r "$p" "$i/bin"
mv "$i/bin/LANGUAGE" "$i/share/cf40718/"
mv "$i/bin/guide" "$i/bin/examples" "$i/share/doc/cf40718/"
mv "$i/bin/licenses" "$i/"
makensis -V2 -DVERSION="$version" -DSTAGE="$i" -DICON="$PWD/$dir/cf40718.ico" \
  -DOUTFILE="$out/CF40718-$version-setup.exe" packaging/windows/cf40718.nsi >/dev/null
ls "$out/$zipname.zip" "$out/CF40718-$version-setup.exe"
