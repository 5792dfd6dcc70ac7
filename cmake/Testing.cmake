include(CTest)
if(NOT BUILD_TESTING)
  return()
endif()

if(WIN32)
  # GoogleTest from Debian's sources, built with the cross compiler.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(KORVEX_GTEST_MAIN GTest::gtest_main)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gmock ALIAS gmock)
  endif()
else()
  find_package(GTest REQUIRED)
  set(KORVEX_GTEST_MAIN GTest::gtest_main)
endif()

# One CTest test per test program: under Wine each process start costs seconds.
function(korvex_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock ${KORVEX_GTEST_MAIN})
  korvex_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  # Passed only once the program has said so at its end: under Wine a test program that dies on
  # the way can still end with exit code 0.
  set_tests_properties(${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\."
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
  if(WIN32)
    set_tests_properties(${name} PROPERTIES TIMEOUT 900 LABELS wine)
  endif()
endfunction()

# Tests that run on the build machine itself (scripts over built files), in any build.
function(korvex_host_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
