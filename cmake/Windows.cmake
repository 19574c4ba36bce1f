# The Windows build: mingw-w64 on Linux with Qt built by scripts/build-qt-mingw.sh, run under wine
# in the tests (scripts/build-windows.sh configures it). Nothing here touches the Linux build.
if(NOT WIN32)
  return()
endif()
# The wide (UTF-16) Windows calls; localtime_r and gmtime_r from mingw's time.h; Windows 10.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
                        _POSIX_THREAD_SAFE_FUNCTIONS _WIN32_WINNT=0x0A00)
# Every program, tests included, runs with UTF-8 as its code page (Windows 10 1903 and later): the
# core's paths and texts are UTF-8, and so the C runtime's narrow calls (fopen, the streams) take
# them as they are. The manifest goes into each program through the linker.
find_program(CF_WINDRES NAMES ${CMAKE_RC_COMPILER} x86_64-w64-mingw32-windres REQUIRED)
set(_cf_manifest_rc ${CMAKE_BINARY_DIR}/utf8-manifest.rc)
file(WRITE ${_cf_manifest_rc} "1 24 \"${CMAKE_SOURCE_DIR}/packaging/windows/utf8.manifest\"\n")
execute_process(COMMAND ${CF_WINDRES} -O coff -i ${_cf_manifest_rc} -o ${CMAKE_BINARY_DIR}/utf8-manifest.res
                COMMAND_ERROR_IS_FATAL ANY)
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${CMAKE_BINARY_DIR}/utf8-manifest.res")

# Test programs and the programs the tests start run under wine, the 64-bit one on Debian.
# (scripts/windows-wine-run.sh: wine, started again when it fails before the program runs).
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/windows-wine-run.sh)
endif()
# No SVG plugin in this Qt (Debian serves no qt6-svg source): the icons are drawn as PNG files
# when the program is built, by rsvg-convert on the build machine.
find_program(CF_RSVG rsvg-convert NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# cf_windows_icons(target qrc): the icons of `qrc` as PNG files under the same names, in a
# resource file of their own that `target` takes instead.
function(cf_windows_icons target qrc)
  get_filename_component(qrc_dir ${qrc} DIRECTORY)
  file(READ ${qrc} text)
  string(REGEX MATCHALL "<file alias=\"[^\"]+\">[^<]+</file>" entries "${text}")
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/png-icons)
  set(pngs "")
  set(lines "")
  foreach(e ${entries})
    string(REGEX REPLACE "<file alias=\"([^\"]+)\">([^<]+)</file>" "\\1;\\2" parts "${e}")
    list(GET parts 0 alias)
    list(GET parts 1 file)
    string(REGEX REPLACE "\\.svg$" ".png" png ${alias})
    add_custom_command(OUTPUT ${out_dir}/${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
                       COMMAND ${CF_RSVG} -w 64 -h 64 -o ${out_dir}/${png} ${qrc_dir}/${file}
                       DEPENDS ${qrc_dir}/${file}
                       COMMENT "Drawing ${png}")
    list(APPEND pngs ${out_dir}/${png})
    # Kept under the name the code asks for: Qt reads the picture by its content.
    string(APPEND lines "    <file alias=\"${alias}\">png-icons/${png}</file>\n")
  endforeach()
  string(REGEX MATCH "prefix=\"[^\"]+\"" prefix "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/icons.qrc
       "<RCC>\n  <qresource ${prefix}>\n${lines}  </qresource>\n</RCC>\n")
  set_source_files_properties(${qrc} PROPERTIES HEADER_FILE_ONLY ON SKIP_AUTORCC ON)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/icons.qrc PROPERTIES
                              OBJECT_DEPENDS "${pngs}")
  add_custom_target(${target}_png_icons DEPENDS ${pngs})
  add_dependencies(${target} ${target}_png_icons)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/icons.qrc)
endfunction()

# The programs' icon: packaging/cf40718.svg drawn at the sizes Windows shows, packed into an .ico
# that the configurator's resources (CF_WINDOWS_ICON_RC) and the installer take.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CF_WINDOWS_ICON ${CMAKE_BINARY_DIR}/cf40718.ico)
set(_cf_icon_pngs "")
set(_cf_icon_cmds "")
foreach(size 16 24 32 48 64 256)
  list(APPEND _cf_icon_pngs ${CMAKE_BINARY_DIR}/icon/${size}.png)
  list(APPEND _cf_icon_cmds COMMAND ${CF_RSVG} -w ${size} -h ${size} -o
       ${CMAKE_BINARY_DIR}/icon/${size}.png ${CMAKE_SOURCE_DIR}/packaging/cf40718.svg)
endforeach()
add_custom_command(OUTPUT ${CF_WINDOWS_ICON}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
                   ${_cf_icon_cmds}
                   COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/packaging/windows/make_ico.py
                           ${CF_WINDOWS_ICON} ${_cf_icon_pngs}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/cf40718.svg
                           ${CMAKE_SOURCE_DIR}/packaging/windows/make_ico.py
                   COMMENT "Drawing the program icon")
set(CF_WINDOWS_ICON_RC ${CMAKE_BINARY_DIR}/cf40718-icon.rc)
file(WRITE ${CF_WINDOWS_ICON_RC} "1 ICON \"${CF_WINDOWS_ICON}\"\n")
set_source_files_properties(${CF_WINDOWS_ICON_RC} PROPERTIES OBJECT_DEPENDS ${CF_WINDOWS_ICON})
add_custom_target(cf_windows_icon DEPENDS ${CF_WINDOWS_ICON})
