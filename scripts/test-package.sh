#!/usr/bin/env bash
# Checks the .deb of a build tree: builds it with CPack, lists its contents, unpacks it into a
# throw-away root and starts the unpacked configurator offscreen as the user nobody, which must
# lay out its workspace in its own data folder and save its settings when SIGTERM ends it. Also
# checks the portable folder's desktop entry script. Usage: scripts/test-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
for tool in dpkg-deb cpack; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing" >&2
    exit 0
  fi
done
if [[ $(id -u) -ne 0 ]]; then
  echo "SKIPPED: needs root to start the program as the user nobody" >&2
  exit 0
fi

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

(cd "$build" && rm -f package/*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/cf40718_*.deb)
echo "== $(basename "$deb")"
listing=$(dpkg-deb -c "$deb")
for path in ./usr/bin/Quillmarch_NMEA2000_Ethernet ./usr/bin/cf40718 ./usr/bin/cf40718-listen \
  ./usr/share/cf40718/LANGUAGE/English.lng ./usr/share/cf40718/LANGUAGE/Deutsch.lng \
  ./usr/share/cf40718/LANGUAGE/English.bmp ./usr/share/cf40718/LANGUAGE/DefaultFlag.bmp \
  ./usr/share/applications/cf40718.desktop ./usr/share/icons/hicolor/scalable/apps/cf40718.svg \
  ./usr/share/doc/cf40718/canboat-pgns/LICENSE ./usr/share/doc/cf40718/canboat-pgns/NOTICE \
  ./usr/share/doc/cf40718/copyright ./usr/share/doc/cf40718/changelog.gz \
  ./usr/share/doc/cf40718/examples/boat.candump ./usr/share/doc/cf40718/examples/boat.actisense \
  ./usr/share/man/man1/cf40718.1.gz \
  ./usr/share/man/man1/cf40718-listen.1.gz ./usr/share/man/man1/Quillmarch_NMEA2000_Ethernet.1.gz; do
  grep -q " $path\$" <<<"$listing" || fail "$path is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libpugixml1v5 libqt6network6 qt6-qpa-plugins xdg-utils; do
  grep -q "\b$dep\b" <<<"$depends" || fail "$dep is not among the dependencies: $depends"
done
echo "contents and dependencies: ok ($depends)"
# The manual pages are made from the programs' --help; cf40718's holds every command's.
for prog in Quillmarch_NMEA2000_Ethernet cf40718 cf40718-listen; do
  page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/man/man1/$prog.1.gz" | gzip -dc)
  grep -q '^\.SH NAME' <<<"$page" || fail "the manual page of $prog has no NAME section"
done
cf_page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/man/man1/cf40718.1.gz | gzip -dc)
for section in '^\.SH SYNOPSIS' '^\.SS "cf40718 new"' '^\.SS "cf40718 table"'; do
  grep -q "$section" <<<"$cf_page" || fail "the manual page of cf40718 lacks $section"
done
echo "manual pages: ok"
# The copyright file carries the notice of the PGN data compiled in.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/cf40718/copyright >"$work/copyright"
grep -q 'Copyright Kees Verruijt and contributors' "$work/copyright" || fail "the copyright file lacks the notice"
# Debian's package checker finds no error (it is among scripts/packages.txt).
if command -v lintian >/dev/null; then
  lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
  if grep -q '^E: ' <<<"$lintian_out"; then
    fail "lintian reports errors: $(grep '^E: ' <<<"$lintian_out")"
  fi
  echo "lintian: no error, $(grep -c '^W: ' <<<"$lintian_out" || true) warnings"
else
  echo "lintian is missing: package not checked by it" >&2
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
for prog in Quillmarch_NMEA2000_Ethernet cf40718 cf40718-listen; do
  # The section list is read whole first: under pipefail, `| grep -q` fails when grep stops early.
  sections=$(readelf -S "$root/usr/bin/$prog")
  ! grep -qE '\.(symtab|debug_info)' <<<"$sections" || fail "$prog is not stripped"
done

# The desktop entry starts the installed program.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/cf40718.desktop")
[[ $exec_line == /usr/bin/Quillmarch_NMEA2000_Ethernet ]] || fail "Exec is '$exec_line'"
[[ -x $root$exec_line ]] || fail "Exec names no program of the package"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/cf40718.desktop"
fi
echo "desktop entry: ok"

# The unpacked configurator, started as an ordinary user with an empty home.
home=$work/home
mkdir -p "$home"
chown nobody "$home"
setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME="$home" QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/Quillmarch_NMEA2000_Ethernet" >"$work/out.txt" 2>&1 &
pid=$!
data=$home/.local/share/cf40718
for _ in $(seq 1 300); do
  [[ -f $data/LANGUAGE/English.lng ]] && break
  sleep 0.1
done
[[ -f $data/LANGUAGE/English.lng ]] || fail "no workspace in $data: $(cat "$work/out.txt")"
kill -TERM "$pid"
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the configurator did not end after SIGTERM"
wait "$pid" || fail "the configurator ended with status $?: $(cat "$work/out.txt")"
pid=
for f in MASTER PROJECTS LANGUAGE/Deutsch.lng LANGUAGE/DefaultFlag.bmp Quillmarch.xml; do
  [[ -e $data/$f ]] || fail "$data/$f is missing"
done
[[ $(stat -c %U "$data/Quillmarch.xml") == nobody ]] || fail "the settings are not the user's"
[[ ! -e $root/usr/bin/PROJECTS && ! -e $root/usr/bin/Quillmarch.xml ]] || fail "a workspace appeared beside the program"
echo "unpacked configurator as nobody: ok"

# The README's command-line examples, as written, on the unpacked copy and in a build tree.
scripts/test-readme-examples.sh installed "$root"
scripts/test-readme-examples.sh build "$build"

# The portable folder's entry script: the entry it writes names the folder's program, even in a
# folder with blanks and quotes in its name.
portable="$work/my \"boat\" tools"
mkdir -p "$portable"
cp "$root/usr/bin/Quillmarch_NMEA2000_Ethernet" packaging/cf40718.svg \
  packaging/install-desktop-entry.sh "$portable/"
HOME=$work/home2 XDG_DATA_HOME= sh "$portable/install-desktop-entry.sh" >/dev/null
entry=$work/home2/.local/share/applications/cf40718.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
# Undo the entry's escaping as a desktop does: the file's \\ first, then the quoting.
program=$(printf '%s' "$exec_line" | sed -e 's/\\\\/\\/g' | python3 -c '
import shlex, sys
print(shlex.split(sys.stdin.read())[0])')
[[ $program == "$portable/Quillmarch_NMEA2000_Ethernet" ]] || fail "portable Exec is '$exec_line'"
grep -qxF "Icon=$portable/cf40718.svg" "$entry" || fail "portable Icon: $(grep ^Icon= "$entry")"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
echo "portable desktop entry: ok"
