# The portable package: one folder holding both programs, the shipped languages, the user guide,
# a desktop entry and the icon. The workspace folders are created beside the executable at its first start.
include(GNUInstallDirs)
if(TARGET Quillmarch_NMEA2000_Ethernet)
  install(TARGETS Quillmarch_NMEA2000_Ethernet RUNTIME DESTINATION .)
endif()
install(TARGETS cf40718 RUNTIME DESTINATION .)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/LANGUAGE DESTINATION . OPTIONAL)
# The user guide, opened from the About box.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/guide DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/cf40718.desktop ${CMAKE_SOURCE_DIR}/packaging/cf40718.svg
        DESTINATION .)

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME CF40718)
set(CPACK_PACKAGE_VENDOR "CF40718 configurator")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "CF40718-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
