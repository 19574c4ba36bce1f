#!/usr/bin/env bash
# Fetches Debian source packages for the Windows build: windows-apt-source.sh DEST PKG=VERSION...
# unpacks each into DEST (dpkg-source applies Debian's patches while unpacking). apt-get is given
# a sources list of our own, with deb-src lines made from the system's apt configuration, and
# lists of its own in the cache; the system's configuration and lists stay as they are.
set -euo pipefail
dest=$1
shift
apt_dir=${XDG_CACHE_HOME:-$HOME/.cache}/cf40718/apt
mkdir -p "$apt_dir/lists/partial" "$dest"
sources=$apt_dir/sources.list
eval "$(apt-config shell main_list Dir::Etc::sourcelist/f parts_dir Dir::Etc::sourceparts/d)"
deb822_to_src() { # a .sources file: every enabled stanza of type deb as deb-src lines
  awk '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && uris != "" && enabled != "no")
        for (i = 1; i <= nsu; i++) print "deb-src " opts uris " " su[i] " " comps
      types = uris = comps = opts = enabled = ""; nsu = 0
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "") }
    key == "types" { types = $0 } key == "uris" { uris = $0 } key == "components" { comps = $0 }
    key == "suites" { nsu = split($0, su, " ") } key == "enabled" { enabled = tolower($0) }
    key == "signed-by" { opts = "[signed-by=" $0 "] " }
    END { flush() }' "$1"
}
{
  for f in "$main_list" "$parts_dir"*.list; do
    [[ -f $f ]] && sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$f"
  done
  for f in "$parts_dir"*.sources; do
    [[ -f $f ]] && deb822_to_src "$f"
  done
} | sort -u >"$sources.new"
opts=(-o "Dir::Etc::sourcelist=$sources" -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Get::List-Cleanup=0")
# The lists are fetched again when the system's sources changed or after a day.
if ! cmp -s "$sources.new" "$sources" ||
  [[ -z $(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 -print -quit) ]]; then
  mv "$sources.new" "$sources"
  apt-get "${opts[@]}" update -qq
else
  rm -f "$sources.new"
fi
cd "$dest"
for p in "$@"; do
  apt-get "${opts[@]}" source -qq "$p"
done
