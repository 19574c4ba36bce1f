# Two ways to install, one install component each:
#   portable  one folder holding both programs, the shipped languages, the user guide, the icon
#             and a script that puts a desktop entry for that folder into the menu. The
#             workspace folders are created beside the executable at its first start. Packed as
#             a .tar.gz.
#   system    the layout of a Linux system: the programs in bin/, the languages and flags in
#             share/cf40718/LANGUAGE, the user guide in share/doc/cf40718/guide, the desktop
#             entry and the icon where desktops look for them. Each user's workspace is created
#             in their data folder. Packed as a .deb.
# Both carry the licence and notice of the PGN data compiled into the programs.
#   cmake --install build --component portable --prefix FOLDER
#   cmake --install build --component system --prefix /usr/local
include(GNUInstallDirs)

set(cf_programs cf40718 cf40718-listen)
if(TARGET Quillmarch_NMEA2000_Ethernet)
  list(PREPEND cf_programs Quillmarch_NMEA2000_Ethernet)
endif()

# The licence and notice of @canboat/pgns: the package's own files when it ships them, else ours.
set(cf_pgns_dir ${CMAKE_SOURCE_DIR}/node_modules/@canboat/pgns)
set(cf_pgns_license ${CMAKE_SOURCE_DIR}/packaging/licenses/Apache-2.0.txt)
set(cf_pgns_notice ${CMAKE_SOURCE_DIR}/packaging/licenses/canboat-pgns-NOTICE.txt)
foreach(name LICENSE LICENSE.md LICENSE.txt)
  if(EXISTS ${cf_pgns_dir}/${name})
    set(cf_pgns_license ${cf_pgns_dir}/${name})
    break()
  endif()
endforeach()
foreach(name NOTICE NOTICE.md NOTICE.txt)
  if(EXISTS ${cf_pgns_dir}/${name})
    set(cf_pgns_notice ${cf_pgns_dir}/${name})
    break()
  endif()
endforeach()

# portable
install(TARGETS ${cf_programs} RUNTIME DESTINATION . COMPONENT portable)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/LANGUAGE DESTINATION . COMPONENT portable OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/cf40718.svg DESTINATION . COMPONENT portable)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/guide DESTINATION . COMPONENT portable)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/install-desktop-entry.sh DESTINATION .
        COMPONENT portable)
# The sample bus logs (the README's examples use boat.candump), beside the guide.
install(FILES ${cf_example_files} DESTINATION examples COMPONENT portable)
install(FILES ${cf_pgns_license} DESTINATION licenses/canboat-pgns RENAME LICENSE
        COMPONENT portable)
install(FILES ${cf_pgns_notice} DESTINATION licenses/canboat-pgns RENAME NOTICE
        COMPONENT portable)

# system
install(TARGETS ${cf_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT system)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/LANGUAGE DESTINATION ${CMAKE_INSTALL_DATADIR}/cf40718
        COMPONENT system OPTIONAL
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/cf40718.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT system)
# The user guide, opened from the About box.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/guide DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cf40718
        COMPONENT system)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/cf40718.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT system)
install(FILES ${cf_example_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cf40718/examples
        COMPONENT system)
# A manual page for each program, made from its own --help by help2man (so the page never says
# other than the program), and the changelog, compressed as Debian keeps them (gzip -9n: no name
# or time stamp in the file, so a rebuild gives the same bytes).
find_program(CF_GZIP gzip REQUIRED)
# A cross build cannot run its programs, so it has no pages.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(CF_HELP2MAN help2man REQUIRED)
endif()
set(cf_man_what_Quillmarch_NMEA2000_Ethernet
    "configurator for the GW40718 NMEA 2000 / Ethernet converter")
set(cf_man_what_cf40718 "the GW40718 configurator's work from the command line")
set(cf_man_what_cf40718-listen "the listening program behind cf40718 listen")
set(cf_man_pages)
set(cf_man_programs ${cf_programs})
if(CMAKE_CROSSCOMPILING)
  set(cf_man_programs)
endif()
foreach(prog ${cf_man_programs})
  set(page ${CMAKE_BINARY_DIR}/packaging/man/${prog}.1)
  # cf40718-listen has no --version of its own: it is cf40718's.
  set(version "")
  if(prog STREQUAL "cf40718-listen")
    set(version "cf40718-listen ${PROJECT_VERSION}")
  endif()
  add_custom_command(OUTPUT ${page}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/man
                     COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                             ${CMAKE_SOURCE_DIR}/scripts/make-man-page.sh ${page}
                             $<TARGET_FILE:${prog}> "${cf_man_what_${prog}}" "${version}"
                     COMMAND ${CF_GZIP} -9nf ${page}
                     DEPENDS ${prog} ${CMAKE_SOURCE_DIR}/scripts/make-man-page.sh
                             ${CMAKE_SOURCE_DIR}/packaging/changelog
                     VERBATIM)
  list(APPEND cf_man_pages ${page}.gz)
endforeach()
set(cf_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${cf_changelog}
                   COMMAND ${CF_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${cf_changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(cf_package_docs ALL DEPENDS ${cf_man_pages} ${cf_changelog})
if(cf_man_pages)
  install(FILES ${cf_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT system)
endif()
install(FILES ${cf_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cf40718 COMPONENT system)
install(FILES ${cf_pgns_license} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cf40718/canboat-pgns RENAME LICENSE
        COMPONENT system)
install(FILES ${cf_pgns_notice} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cf40718/canboat-pgns RENAME NOTICE
        COMPONENT system)
file(READ ${cf_pgns_notice} CF_PGNS_NOTICE)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cf40718
        COMPONENT system)

set(CPACK_PACKAGE_NAME CF40718)
set(CPACK_PACKAGE_VENDOR "CF40718 configurator")
set(CPACK_PACKAGE_CONTACT "CF40718 configurator <cf40718@quillmarch.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Configurator for the GW40718 NMEA 2000 / Ethernet converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps named configurations of the converter, edits its communication\n\
settings and its table of received PGNs, writes the device images and starts\n\
the maker's updater programs. Includes cf40718, the command-line tool for\n\
scripts and support.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "CF40718-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON) # the debug information stays in the build tree
set(CPACK_GENERATOR TGZ DEB)

set(CPACK_DEBIAN_PACKAGE_NAME cf40718)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the Qt plugins loaded at run time (platform, SVG icons) and the
# program that opens web links, and the translations of Qt's own texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, xdg-utils, qt6-translations-l10n")

# Each generator installs its own component (see CPackOptions.cmake.in).
configure_file(${CMAKE_SOURCE_DIR}/cmake/CPackOptions.cmake.in
               ${CMAKE_BINARY_DIR}/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackOptions.cmake)
include(CPack)
