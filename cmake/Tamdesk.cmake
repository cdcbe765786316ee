# Helpers shared by every target of the suite.

# A shared library of our own layers (platform, kit): one program folder, SONAME, $ORIGIN.
function(tamdesk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# A module library, named by its option code without a "lib" prefix (hx42.so), loaded by file name.
function(tamdesk_module code)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${code} SHARED ${ARG_SOURCES})
  set_target_properties(${code} PROPERTIES PREFIX "" OUTPUT_NAME ${code} NO_SONAME OFF)
  target_link_libraries(${code} PRIVATE ${ARG_LIBS})
endfunction()

# A GoogleTest executable registered with CTest; every test case runs in its own process with its
# own temporary settings and data folders, the offscreen platform and TAMDESK_BIN_DIR set (see
# tests/support/test_main.cpp).
# SERIAL runs the executable's cases one at a time after the others: tests whose peer processes must
# answer within a time limit are kept away from the suite's heaviest load.
function(tamdesk_test name)
  cmake_parse_arguments(ARG "SERIAL;BOTH_STORAGES" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tamdesk_test_main ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TAMDESK_TEST_DIR}
    INSTALL_RPATH "$ORIGIN/../tamdesk/bin")
  set(serial "")
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${serial})
  # The data engine's tests run a second time with their databases on the PostgreSQL server that
  # TAMDESK_TEST_PG names (they skip when it names none).
  if(ARG_BOTH_STORAGES)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_SUFFIX ".server"
      PROPERTIES TIMEOUT 300 ENVIRONMENT "TAMDESK_TEST_STORAGE=server" ${serial})
  endif()
endfunction()

# A module's tests through the module test driver (tests/support/ModuleFixture.h): the module
# library and the installer tool are built before they run.
function(tamdesk_module_test code)
  tamdesk_test(${code}_tests SOURCES ${ARGN} LIBS tamdesk_module_test_support)
  add_dependencies(${code}_tests ${code} tamdesk-dataroot)
endfunction()
