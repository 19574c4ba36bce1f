#!/usr/bin/env bash
# Builds the two packages into build/package/:
#   CF40718-VERSION-linux-ARCH.tar.gz  the portable folder: both programs, the shipped languages,
#                                      the user guide, the icon and a script that adds a desktop
#                                      entry for it;
#   cf40718_VERSION_ARCH.deb           for apt-get install: the programs in /usr/bin, languages and
#                                      flags in /usr/share/cf40718, the user guide in
#                                      /usr/share/doc/cf40718/guide, desktop entry and icon.
# Binaries are stripped in both. The .deb's dependencies come from its binaries (dpkg-shlibdeps).
# Then the Windows packages into build-win/package/ (scripts/package-windows.sh: the portable
# CF40718-VERSION-windows.zip and the installer CF40718-VERSION-setup.exe); CF_SKIP_WINDOWS=1
# leaves them out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh build
(cd build && cpack -G TGZ >/dev/null && cpack -G DEB >/dev/null)
# The About box opens the user guide: refuse a package without it. The listing is read whole
# before it is searched: under pipefail, `| grep -q` fails when grep stops reading early.
for pkg in build/package/*.tar.gz; do
  listing=$(tar -tzf "$pkg")
  grep -q '/guide/index.html$' <<<"$listing" || { echo "$pkg lacks the user guide" >&2; exit 1; }
done
for pkg in build/package/*.deb; do
  listing=$(dpkg-deb -c "$pkg")
  grep -q '/share/doc/cf40718/guide/index.html$' <<<"$listing" ||
    { echo "$pkg lacks the user guide" >&2; exit 1; }
done
ls build/package/*.tar.gz build/package/*.deb
if [[ ${CF_SKIP_WINDOWS:-0} != 1 ]]; then
  bash scripts/package-windows.sh
fi
