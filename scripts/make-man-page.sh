#!/usr/bin/env bash
# Makes the manual page of a program from its own --help with help2man, followed by the --help
# of each of its commands (those its --help lists under "Commands:"), so that what a page says is
# what the program says: nothing is written down a third time. Run by the build.
#   make-man-page.sh OUT.1 PROGRAM "WHAT IT IS, ONE LINE" [VERSION]
# Without VERSION, help2man asks the program's --version.
set -euo pipefail
out=$1 prog=$2 what=$3 version=${4:-}
include=$(mktemp)
trap 'rm -f "$include"' EXIT

# Text as roff that shows it as it is: backslashes escaped, no line read as a request, dashes
# as hyphen-minus (options are typed with them).
roff() { sed -e 's/\\/\\e/g' -e 's/^[.'"'"']/\\\&&/' -e 's/-/\\-/g'; }

commands=$("$prog" --help | sed -n '/^Commands:$/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p')
if [[ -n "$commands" ]]; then
  {
    echo "[COMMANDS]"
    for c in $commands; do
      echo ".SS \"$(basename "$prog") $c\""
      echo ".nf"
      "$prog" "$c" --help | roff
      echo ".fi"
    done
  } >"$include"
fi

# The page's date is the release's, from the changelog, so that a rebuild gives the same bytes.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  released=$(sed -n 's/^ -- .*>  *//p' "$(dirname "$0")/../packaging/changelog" | head -n 1)
  SOURCE_DATE_EPOCH=$(date -d "$released" +%s)
  export SOURCE_DATE_EPOCH
fi

args=(--no-info --name="$what")
[[ -s "$include" ]] && args+=(--include="$include")
[[ -n "$version" ]] && args+=(--version-string="$version")
help2man "${args[@]}" --output="$out" "$prog"
