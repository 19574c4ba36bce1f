#!/usr/bin/env bash
# Builds the portable package: build/package/CF40718-VERSION-linux-ARCH.tar.gz, one folder with
# the configurator, cf40718, the shipped languages, the user guide (guide/index.html), a desktop
# entry and the icon.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh build
(cd build && cpack -G TGZ >/dev/null)
# The About box opens the guide beside the program: refuse a package without it.
for pkg in build/package/*.tar.gz; do
  tar -tzf "$pkg" | grep -q '/guide/index.html$' || { echo "$pkg lacks the user guide" >&2; exit 1; }
done
ls build/package/*.tar.gz
