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
sed -e "/^Exec=/d" -e "/^Icon=/d" "$here/cf40718.desktop" >"$tmp"
printf 'Exec="%s"\nIcon=%s\n' "$exec_path" "$icon_path" >>"$tmp"
mv "$tmp" "$entry"
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database "$apps" 2>/dev/null || true
echo "Installed $entry"
