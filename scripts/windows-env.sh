# Sourced by the Windows scripts: wine's settings for running the Windows build's programs.
#   source scripts/windows-env.sh QT_PREFIX WINEPREFIX
# The Qt and mingw runtime DLLs are found through WINEPATH, Qt's variables reach the programs
# with wine's WINE prefix, and offscreen Qt gets a font folder.
cf_win_path() { # a Linux path as wine's drive Z: shows it
  local p
  p=$(realpath -m "$1")
  echo "Z:${p//\//\\}"
}
cf_mingw_dll_dir() { dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")"; }
export WINEPREFIX=$2
export WINEARCH=win64
WINEPATH="$(cf_win_path "$1/bin");$(cf_win_path "$(cf_mingw_dll_dir libstdc++-6.dll)")"
export WINEPATH="$WINEPATH;$(cf_win_path "$(cf_mingw_dll_dir libwinpthread-1.dll)")"
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer dialogs in a new prefix
