#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing, then the npm packages of
# package-lock.json (the PGN catalog's data) when node_modules is missing or older than the lock.
# Quiet and quick when nothing is missing. With a list file as argument (scripts/packages-windows.txt),
# installs that list's packages only.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/packages.txt}
mapfile -t wanted < <(grep -v '^\s*#' "$list" | grep -v '^\s*$')
missing=()
# Names that installed packages provide (Node.js from other sources provides npm, for example).
provided=$(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null | sed -n 's/^ii *|//p' |
  tr ',' '\n' | sed 's/ *(.*//; s/^ *//' | sort -u)
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] && continue
  grep -qxF "$p" <<<"$provided" && continue
  missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages and not root: run as root, or install them: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm packages, pinned by package-lock.json.
(($# == 0)) || exit 0
root=$(cd "$here/.." && pwd)
if [[ ! -f "$root/node_modules/.package-lock.json" ||
      "$root/package-lock.json" -nt "$root/node_modules/.package-lock.json" ]]; then
  echo "Installing npm packages (npm ci)"
  if ! (cd "$root" && npm ci --no-audit --no-fund --loglevel=error >/dev/null); then
    echo "npm ci failed: the PGN catalog's package @canboat/pgns could not be installed." >&2
    echo "Check the network access to the npm registry and run scripts/setup-deps.sh again." >&2
    exit 1
  fi
fi
