#!/usr/bin/env bash
# Builds the libraries the Windows build takes besides Qt, with mingw-w64, into a cache folder
# named by a hash of this recipe: pugixml from Debian's source package of the host's version,
# GoogleTest from the host's /usr/src/googletest, and the host's nlohmann-json headers (the library
# is headers only). Prints the prefix on stdout (the only line).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
jobs=${CF_QT_JOBS:-8}
hash=$(cat "$here/build-windows-deps.sh" "$root/cmake/mingw-w64-x86_64.cmake" |
  grep -v '^[[:space:]]*#' | sha256sum | cut -c1-12)
work=${XDG_CACHE_HOME:-$HOME/.cache}/cf40718/deps-mingw-$hash
prefix=$work/prefix
if [[ -f $work/done ]]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$work"
mkdir -p "$work/src"
log=$work/build.log
mkdir -p "$work/toolchain"
cp "$root/cmake/mingw-w64-x86_64.cmake" "$work/toolchain/"
tc=$work/toolchain/mingw-w64-x86_64.cmake
pugi_version=$(dpkg-query -W -f='${source:Version}' libpugixml-dev)
echo "[deps-mingw] pugixml $pugi_version, GoogleTest from /usr/src/googletest" >&2
bash "$here/windows-apt-source.sh" "$work/src" "pugixml=$pugi_version" >>"$log" 2>&1
pugi_src=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name 'pugixml-*' | head -n1)
cmake -S "$pugi_src" -B "$work/build-pugixml" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -DPUGIXML_BUILD_TESTS=OFF >>"$log" 2>&1
cmake --build "$work/build-pugixml" --parallel "$jobs" >>"$log" 2>&1
cmake --install "$work/build-pugixml" >>"$log" 2>&1
cmake -S /usr/src/googletest -B "$work/build-gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -Dgtest_disable_pthreads=OFF >>"$log" 2>&1
cmake --build "$work/build-gtest" --parallel "$jobs" >>"$log" 2>&1
cmake --install "$work/build-gtest" >>"$log" 2>&1
mkdir -p "$prefix/include" "$prefix/lib/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/lib/cmake/"
rm -rf "$work/build-pugixml" "$work/build-gtest"
touch "$work/done"
echo "$prefix"
