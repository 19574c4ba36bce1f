#!/usr/bin/env bash
# Builds the portable package: build/package/CF40718-VERSION-linux-ARCH.tar.gz, one folder with
# the configurator, cf40718, the shipped languages, a desktop entry and the icon.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh build
(cd build && cpack -G TGZ >/dev/null)
ls build/package/*.tar.gz
