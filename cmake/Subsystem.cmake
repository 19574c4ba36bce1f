# cf_folder_library(name [RECURSE] [DEPS ...]): a static library of the sources in the current
# folder (.cpp, .h, .qrc), with RECURSE also those of its subfolders. Every library under src/ is
# made here, and so lists its sources one way: the folder is the list. It is read when the build
# is configured and checked again at every build (CONFIGURE_DEPENDS), so a file added to a folder
# or split off one needs no list changed and cannot be forgotten in one. The programs (src/app,
# src/cli) name their few files instead: cf40718 and cf40718-listen take different files from one
# folder. A file named *_posix.cpp or *_windows.cpp is one system's implementation of a header of
# the folder: only the building system's is taken.
function(cf_folder_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  set(patterns *.cpp *.h *.qrc)
  list(TRANSFORM patterns PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  endif()
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  cf_warnings(${name})
endfunction()

# cf_gtest(name DIR dir LIBS ... [QT]): one GoogleTest program from every .cpp below a
# test folder; ctest runs each of its cases as a test of its own, named name.Suite.Case, with its
# own time-out and line of output.
include(GoogleTest)
function(cf_gtest name)
  cmake_parse_arguments(ARG "QT" "DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
    # Test files that need POSIX (CF_POSIX_ONLY_TESTS, paths below tests/) are Linux's only.
    foreach(t ${CF_POSIX_ONLY_TESTS})
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/tests/${t})
    endforeach()
    if(NOT sources)
      return()
    endif()
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CF_TEST_OUTPUT_DIR})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE CF_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                             CF_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  # The cases are listed when ctest starts, not when the program is linked, so a build never
  # runs a test program.
  gtest_discover_tests(${name}
    TEST_PREFIX ${name}.
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)
endfunction()
