#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (mingw-w64) from Debian's own source packages of the host's Qt
# version: qtbase, serialport, serialbus, into a cache folder named by the Qt version and a hash of
# this recipe, so a changed recipe builds afresh and an unchanged one is reused.
# Installs the cross tools of scripts/packages-windows.txt first.
# Prints the Qt prefix on stdout (the only line there); progress goes to stderr, logs to the cache.
# Environment: CF_QT_JOBS (default 8), XDG_CACHE_HOME.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
jobs=${CF_QT_JOBS:-8}

bash "$here/setup-deps.sh" "$here/packages-windows.txt" >&2

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # for example 6.4.2+dfsg-10
qt_upstream=${qt_version%%[+-]*}
# The recipe: this script's and the toolchain file's lines, comments left out.
recipe_hash=$(cat "$here/build-qt-mingw.sh" "$root/cmake/mingw-w64-x86_64.cmake" |
  grep -v '^[[:space:]]*#' | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/cf40718
work=$cache/qt-$qt_upstream-mingw-$recipe_hash
prefix=$work/prefix
if [[ -f $work/done ]]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$work"
mkdir -p "$work/src" "$work/toolchain"
log=$work/build.log
: >"$log"
step() { echo "[qt-mingw] $*" >&2; }
start=$SECONDS

# Qt's installed toolchain file records the path of this one: it stays at a fixed place here.
cp "$root/cmake/mingw-w64-x86_64.cmake" "$work/toolchain/"

# Debian's source packages of the host's own versions; dpkg-source applies Debian's patches (the
# CVE fixes among them) while unpacking.
version_of() { dpkg-query -W -f='${source:Version}' "$1"; }
step "fetching qt6-base, qt6-serialport, qt6-serialbus"
bash "$here/windows-apt-source.sh" "$work/src" "qt6-base=$(version_of qt6-base-dev)" \
  "qt6-serialport=$(version_of qt6-serialport-dev)" \
  "qt6-serialbus=$(version_of qt6-serialbus-dev)" >>"$log" 2>&1
src_dir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }

step "configuring qtbase"
t=$SECONDS
cmake -S "$(src_dir qt6-base)" -B "$work/build-qtbase" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF \
  -DFEATURE_icu=OFF -DFEATURE_dbus=OFF -DFEATURE_zstd=OFF -DFEATURE_sql_sqlite=OFF \
  -DFEATURE_tabletevent=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_openssl=OFF -DFEATURE_schannel=ON >>"$log" 2>&1
step "qtbase configured in $((SECONDS - t)) s; building with -j$jobs"
t=$SECONDS
cmake --build "$work/build-qtbase" --parallel "$jobs" >>"$log" 2>&1
cmake --install "$work/build-qtbase" >>"$log" 2>&1
step "qtbase built in $((SECONDS - t)) s"
for m in serialport serialbus; do
  t=$SECONDS
  "$prefix/bin/qt-cmake" -S "$(src_dir qt6-$m)" -B "$work/build-$m" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release >>"$log" 2>&1
  cmake --build "$work/build-$m" --parallel "$jobs" >>"$log" 2>&1
  cmake --install "$work/build-$m" >>"$log" 2>&1
  step "$m built in $((SECONDS - t)) s"
done
rm -rf "$work/build-qtbase" "$work/build-serialport" "$work/build-serialbus"
echo "$qt_version" >"$work/done"
step "Qt $qt_upstream for mingw-w64 ready in $((SECONDS - start)) s: $prefix"
echo "$prefix"
