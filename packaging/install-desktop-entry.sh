#!/bin/sh
# Puts the configurator of this folder into the desktop's menu: writes
# ~/.local/share/applications/cf40718.desktop (or under $XDG_DATA_HOME) with the absolute path of
# the program and of its icon. Run it again after moving the folder; run it with --remove to
# take the entry away.
set -eu
here=$(cd "$(dirname "$0")" && pwd -P)
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
entry="$apps/cf40718.desktop"
if [ "${1:-}" = "--remove" ]; then
  rm -f "$entry"
  echo "Removed $entry"
  exit 0
fi
if [ ! -x "$here/Quillmarch_NMEA2000_Ethernet" ]; then
  echo "No configurator in $here: run this script from the unpacked folder." >&2
  exit 1
fi
# The Exec key quotes the path; inside the quotes ", `, $ and \ take a backslash, and every
# backslash of the value is doubled once more by the file's own escaping. A % is written %%.
exec_path=$(printf '%s' "$here/Quillmarch_NMEA2000_Ethernet" |
  sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g' -e 's/%/%%/g')
icon_path=$(printf '%s' "$here/cf40718.svg" | sed -e 's/\\/\\\\/g')
mkdir -p "$apps"
tmp="$entry.tmp.$$"
cat >"$tmp" <<ENTRY
[Desktop Entry]
Type=Application
Name=CF40718 Configurator
GenericName=NMEA 2000 / Ethernet converter configurator
Comment=Configure the GW40718 NMEA 2000 / Ethernet converter and update the device
Exec="$exec_path"
Icon=$icon_path
Terminal=false
Categories=Utility;Electronics;
ENTRY
mv "$tmp" "$entry"
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database "$apps" 2>/dev/null || true
echo "Installed $entry"
