#!/usr/bin/env bash
# Runs the command-line examples of README.md (its lines "    $ cf40718 ...") as an ordinary user
# with an empty home, in one of the two places the README promises they work as written:
#   scripts/test-readme-examples.sh installed ROOT   a .deb unpacked into ROOT (dpkg-deb -x):
#                                                    ROOT/usr stands for /usr
#   scripts/test-readme-examples.sh build BUILD_DIR  the programs of a build tree, laid out in a
#                                                    folder of the user's own as BUILD_DIR/bin is
# The examples start with cf40718 new, on a workspace that does not exist yet.
# Run as root, the examples run as the user nobody; otherwise as the user running the script.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:?usage: $0 installed ROOT | build BUILD_DIR}
place=$(cd "${2:?usage: $0 installed ROOT | build BUILD_DIR}" && pwd)

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
home=$work/home
mkdir -p "$home"

# The examples, in the README's order.
mapfile -t examples < <(sed -n 's/^    \$ //p' README.md)
((${#examples[@]} >= 5)) || fail "README.md holds ${#examples[@]} examples"

case $mode in
installed)
  bin=$place/usr/bin
  workspace=$home/.local/share/cf40718
  # The paths of the installed copy, under the unpacked root.
  rewrite() { sed -e "s|/usr/|$place/usr/|g" <<<"$1"; }
  ;;
build)
  # A build tree of the user's own: the programs with the folders the build puts beside them.
  bin=$work/build-bin
  mkdir -p "$bin"
  cp -a "$place/bin/cf40718" "$place/bin/cf40718-listen" "$place/bin/examples" \
    "$place/bin/LANGUAGE" "$bin/"
  workspace=$bin
  # The README names the build tree's counterparts of the installed paths.
  rewrite() {
    sed -e "s|/usr/share/doc/cf40718/examples|$bin/examples|g" \
      -e "s|~/.local/share/cf40718|$bin|g" <<<"$1"
  }
  ;;
*) fail "unknown mode $mode" ;;
esac
[[ -x $bin/cf40718 ]] || fail "no cf40718 in $bin"

as_user=()
if [[ $(id -u) -eq 0 ]]; then
  chown -R nobody "$home" "$work"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

run() {
  "${as_user[@]}" env -i HOME="$home" PATH="$bin:/usr/bin:/bin" LANG=C.UTF-8 \
    bash -c "cd \"\$HOME\" && $1"
}

declare -A out
for example in "${examples[@]}"; do
  cmd=$(rewrite "$example")
  echo "== $mode: \$ $example"
  if ! text=$(run "$cmd" 2>&1); then
    printf '%s\n' "$text" >&2
    fail "'$example' ended with an error"
  fi
  out[$example]=$text
done

# What the examples are there to show.
expect() { # EXAMPLE-PREFIX TEXT
  local ex found=
  for ex in "${examples[@]}"; do
    if [[ $ex == "$1"* ]]; then
      found=1
      grep -qF -- "$2" <<<"${out[$ex]}" || fail "'$ex' does not print '$2': ${out[$ex]}"
    fi
  done
  [[ -n $found ]] || fail "no example starts with '$1'"
}
[[ ${examples[0]} == "cf40718 new Boat1" ]] || fail "the examples do not begin with cf40718 new"
expect "cf40718 new Boat1" "created "
expect "cf40718 --version" "cf40718 2."
expect "cf40718 pgn engine rapid" "127488 (0x1F200)"
expect "cf40718 learn /usr/share/doc/cf40718/examples/boat.candump --into Boat1" \
  "network management (--all adds it)"
expect "cf40718 check Boat1" ", 0 warnings"
expect "cf40718 build-images Boat1" ""
expect "cf40718 inspect" "result: consistent"
expect "cf40718 diff Boat1" "no change: the device gets the same from both sides"
expect "cf40718 list" "Boat1"
first_pgn=$(sed -n '1p' <<<"${out[cf40718 pgn engine rapid]}")
[[ $first_pgn == "127488 "* ]] || fail "pgn engine rapid does not list 127488 first: $first_pgn"
[[ -f $workspace/PROJECTS/Boat1/bin/bank2.bin ]] || fail "no images in $workspace/PROJECTS/Boat1/bin"
echo "README examples ($mode): ok"
