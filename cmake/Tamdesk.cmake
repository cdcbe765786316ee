# Helpers shared by every target of the suite.

# A shared library of our own layers (platform, kit): one program folder, SONAME, $ORIGIN.
function(tamdesk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# A rule library: the UI-free part of a module, tested without a window. Qt Widgets is not on its
# include path unless a library it names brings it, so a widget header in a rule file fails to build.
function(tamdesk_rules_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The outside headers that most module libraries read, Qt Widgets classes of their forms and the
# standard library, compiled once and reused by every module library (tamdesk_module): parsing them
# was two thirds of a module's compile time. Chosen by counting what the modules' sources reach;
# never a header of our own, whose change would rebuild every module and whose presence would hide a
# missing include. The precompiled form serves only a compilation with the same flags, so it is built
# as a module library is (hidden visibility, position-independent, the kit's Qt definitions). The
# rule libraries never read it: a widget header there would pass the layer test unseen.
function(tamdesk_module_headers)
  set(source ${CMAKE_BINARY_DIR}/tamdesk_module_headers.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Holds the module libraries' precompiled outside headers.\n")
  add_library(tamdesk_module_headers OBJECT ${source})
  set_target_properties(tamdesk_module_headers PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(tamdesk_module_headers PRIVATE kit)
  target_precompile_headers(tamdesk_module_headers PRIVATE
    <QDialog> <QWidget> <QLineEdit> <QLabel> <QPushButton> <QVBoxLayout> <QHBoxLayout>
    <QObject> <QString> <QStringList> <QDateTime> <QVariant>
    <algorithm> <filesystem> <functional> <map> <memory> <optional> <string> <vector>)
endfunction()

# A module library and what stands beside it in its folder, in one call:
#
#   tamdesk_module(rn41
#     RULES ChartRules.cpp AccountUse.cpp RULES_LIBS gl_ledger   # rn41_rules, the UI-free part
#     SOURCES rn41.cpp Trn41_frm.cpp Trn41_dm.cpp LIBS rnquiv      # rn41.so, with the kit and its rules
#     RULE_TESTS tests/ChartRulesTest.cpp                          # rn41_rules_tests, without a window
#     FORM_TESTS tests/Rn41FormTest.cpp FORM_TEST_LIBS ...        # rn41_tests, through the module driver
#     BOTH_STORAGES)                                               # rn41_tests again on the test server
#
# The library is named by its option code without a "lib" prefix (rn41.so) and loaded by file name.
# It exports its entry points alone (TAMDESK_MODULE marks them visible): its own other symbols and
# those of the static libraries in it stay inside. The tests see the folder and its tests folder.
function(tamdesk_module code)
  cmake_parse_arguments(ARG "BOTH_STORAGES" ""
    "SOURCES;LIBS;RULES;RULES_LIBS;RULE_TESTS;RULE_TEST_LIBS;FORM_TESTS;FORM_TEST_LIBS" ${ARGN})
  set(folders ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  set(rules "")
  if(ARG_RULES)
    set(rules ${code}_rules)
    tamdesk_rules_library(${rules} SOURCES ${ARG_RULES} LIBS ${ARG_RULES_LIBS})
    # The layer test reads what each rule source includes (tamdesk_list_rule_sources).
    foreach(source IN LISTS ARG_RULES)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
      set_property(GLOBAL APPEND PROPERTY TAMDESK_RULE_SOURCES ${source})
    endforeach()
  endif()

  add_library(${code} SHARED ${ARG_SOURCES})
  set_target_properties(${code} PROPERTIES PREFIX "" OUTPUT_NAME ${code}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${code} PRIVATE LINKER:--exclude-libs,ALL)
  target_include_directories(${code} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${code} PRIVATE ${rules} kit ${ARG_LIBS})
  target_precompile_headers(${code} REUSE_FROM tamdesk_module_headers)
  set_property(GLOBAL APPEND PROPERTY TAMDESK_MODULES ${code})

  if(ARG_RULE_TESTS)
    tamdesk_test(${code}_rules_tests SOURCES ${ARG_RULE_TESTS} LIBS ${rules} ${ARG_RULE_TEST_LIBS})
    target_include_directories(${code}_rules_tests PRIVATE ${folders})
  endif()
  if(ARG_FORM_TESTS)
    set(storages "")
    if(ARG_BOTH_STORAGES)
      set(storages BOTH_STORAGES)
    endif()
    tamdesk_module_test(${code} ${storages} ${ARG_FORM_TESTS})
    target_link_libraries(${code}_tests PRIVATE ${rules} ${ARG_FORM_TEST_LIBS})
    target_include_directories(${code}_tests PRIVATE ${folders})
  endif()
endfunction()

# Once every folder is added: the tests that open every module (tamdesk_test EVERY_MODULE) run after
# every module library (tamdesk_module) is built.
function(tamdesk_modules_before_tests)
  get_property(modules GLOBAL PROPERTY TAMDESK_MODULES)
  get_property(tests GLOBAL PROPERTY TAMDESK_EVERY_MODULE_TESTS)
  foreach(test IN LISTS tests)
    add_dependencies(${test} ${modules})
  endforeach()
endfunction()

# Once every folder is added: the rule libraries' sources, one a line relative to the tree, in the
# file the layer test reads (TAMDESK_RULE_SOURCES_FILE).
set(TAMDESK_RULE_SOURCES_FILE ${CMAKE_BINARY_DIR}/tamdesk_rule_sources.txt)
function(tamdesk_list_rule_sources)
  get_property(sources GLOBAL PROPERTY TAMDESK_RULE_SOURCES)
  list(SORT sources)
  list(JOIN sources "\n" lines)
  file(CONFIGURE OUTPUT ${TAMDESK_RULE_SOURCES_FILE} CONTENT "${lines}\n" @ONLY)
endfunction()

# Adds every folder under the current one that holds a CMakeLists.txt, in name order: a new module
# folder joins the build by being there.
function(tamdesk_add_folders)
  file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# A GoogleTest executable registered with CTest; every test case runs in its own process with its
# own temporary settings and data folders, the offscreen platform and TAMDESK_BIN_DIR set (see
# tests/support/test_main.cpp).
# SERIAL runs the executable's cases one at a time after the others: tests whose peer processes must
# answer within a time limit are kept away from the suite's heaviest load. EVERY_MODULE builds every
# module library first (tamdesk_modules_before_tests), for a test that opens the options it finds.
function(tamdesk_test name)
  cmake_parse_arguments(ARG "SERIAL;BOTH_STORAGES;EVERY_MODULE;X_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_EVERY_MODULE)
    set_property(GLOBAL APPEND PROPERTY TAMDESK_EVERY_MODULE_TESTS ${name})
  endif()
  # The tests read what was stored on the server through libpq directly, as an independent reader.
  target_link_libraries(${name} PRIVATE tamdesk_test_main ${ARG_LIBS} PkgConfig::LIBPQ)
  target_precompile_headers(${name} REUSE_FROM tamdesk_test_main)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TAMDESK_TEST_DIR}
    INSTALL_RPATH "$ORIGIN/../tamdesk/bin")
  set(serial "")
  if(ARG_SERIAL)
    set(serial SERIAL)
  endif()
  tamdesk_discover_tests(${name} ${serial})
  # X_DISPLAY: the tests run a second time (suffix ".x", label `xdisplay` for `display`) on the X
  # display that TAMDESK_X_DISPLAY names (scripts/x-display.sh), on the xcb platform, their keys
  # and clicks sent through the X server; they skip when it names none. One at a time: the display
  # has one keyboard and one pointer.
  if(ARG_X_DISPLAY)
    tamdesk_discover_tests(${name} ${serial} SUFFIX ".x" LABELS xdisplay WITHOUT_LABELS display
      ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_LOCK xdisplay)
  endif()
  # BOTH_STORAGES: the tests run a second time with their databases on the PostgreSQL server that
  # TAMDESK_TEST_PG names (they skip when it names none).
  if(ARG_BOTH_STORAGES)
    tamdesk_discover_tests(${name} ${serial} SUFFIX ".server" LABELS server
      ENVIRONMENT "TAMDESK_TEST_STORAGE=server")
  endif()
endfunction()

# Registers the cases of the test program `name` with CTest once it is built, each with a time limit,
# the labels of what the program needs (tamdesk_test_needs) and the LABELS given, less the
# WITHOUT_LABELS. SUFFIX names a further copy of the cases (".server"), FILTER keeps some of them (a
# GoogleTest filter), SERIAL runs them one at a time after the others, ENVIRONMENT adds variables to
# theirs, RESOURCE_LOCK keeps them from running beside another case that names the same resource.
# The properties are set by a file of their own, read after the discovered cases and naming them all:
# handed to the discovery, a property of several values kept its first alone and shifted the rest
# into property names, so a test lost its labels, its variables and its RUN_SERIAL. The file is
# written once the folder is read, so that what is set on the program after this call counts.
function(tamdesk_discover_tests name)
  cmake_parse_arguments(ARG "SERIAL" "SUFFIX;FILTER;RESOURCE_LOCK" "LABELS;WITHOUT_LABELS;ENVIRONMENT" ${ARGN})
  string(MAKE_C_IDENTIFIER "${name}${ARG_SUFFIX}_cases" cases)
  set(discovery DISCOVERY_TIMEOUT 60 TEST_LIST ${cases})
  if(ARG_SUFFIX)
    list(APPEND discovery TEST_SUFFIX ${ARG_SUFFIX})
  endif()
  if(ARG_FILTER)
    list(APPEND discovery TEST_FILTER ${ARG_FILTER})
  endif()
  gtest_discover_tests(${name} ${discovery})

  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}${ARG_SUFFIX}_properties.cmake)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
  # A deferred call reads its arguments when it runs: they are written into it here.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tamdesk_write_test_properties [==[${name}]==]
    [==[${file}]==] [==[${cases}]==] [==[${ARG_LABELS}]==] [==[${ARG_WITHOUT_LABELS}]==]
    [==[${ARG_ENVIRONMENT}]==] [==[${ARG_RESOURCE_LOCK}]==] [==[${ARG_SERIAL}]==])")
endfunction()

# The file of tamdesk_discover_tests: sets the properties on the cases listed in the variable `cases`
# when the program is built and has some.
function(tamdesk_write_test_properties name file cases labels without environment resource serial)
  tamdesk_test_needs(${name} needs)
  list(APPEND labels ${needs})
  list(REMOVE_DUPLICATES labels)
  if(without)
    list(REMOVE_ITEM labels ${without})
  endif()
  list(SORT labels)
  set(properties "TIMEOUT 300")
  if(labels)
    string(APPEND properties " LABELS [==[${labels}]==]")
  endif()
  if(environment)
    string(APPEND properties " ENVIRONMENT [==[${environment}]==]")
  endif()
  if(resource)
    string(APPEND properties " RESOURCE_LOCK [==[${resource}]==]")
  endif()
  if(serial)
    string(APPEND properties " RUN_SERIAL TRUE")
  endif()
  file(CONFIGURE OUTPUT ${file} @ONLY CONTENT
"# The properties of the cases of @name@ (tamdesk_discover_tests).
if(DEFINED @cases@)
  set_tests_properties(\${@cases@} PROPERTIES @properties@)
endif()
")
endfunction()

# What a test program needs beyond itself, as CTest labels read from what its own sources use, so a
# new test is labelled by being written: `server` (the test server; every ".server" copy has it too),
# `display` (windows, on the offscreen platform; a copy on the X display has `xdisplay` instead),
# `process` (a second program: another workstation, a peer, an outside program, however it is
# started; a program the test names by $<TARGET_FILE:...> in its definitions, as
# tamdesk_test_helper asks) and `office` (LibreOffice reading a file back). A test with none of them
# needs the build alone. `ctest -L server`, `-LE office` and so on run a part of the suite.
function(tamdesk_test_needs target out)
  set(patterns
    server "TAMDESK_TEST_PG|testServer"
    display "QApplication|QWidget|QTest::|runMaintenanceForm|GuiApp"
    process "PeerProcess|LedgerPeer|QProcess|startDetached|posix_spawn|fork\\(\\)"
    office "LibreOffice\\.h")
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(needs "")
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(definitions MATCHES "\\$<TARGET_FILE:")
    list(APPEND needs process)
  endif()
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    if(NOT EXISTS ${source})
      continue()
    endif()
    set(rest ${patterns})
    while(rest)
      list(POP_FRONT rest label pattern)
      file(STRINGS ${source} found REGEX "${pattern}" LIMIT_COUNT 1)
      if(found)
        list(APPEND needs ${label})
      endif()
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES needs)
  set(${out} "${needs}" PARENT_SCOPE)
endfunction()

# A helper program of the tests (another workstation, a peer, a stand-in for an outside program):
# built beside the test programs, never into the program folder that is shipped, and finding the
# suite's libraries there. A test names it by $<TARGET_FILE:name> and depends on it.
function(tamdesk_test_helper name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_INCLUDES)
    target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  endif()
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TAMDESK_TEST_DIR}
    INSTALL_RPATH "$ORIGIN/../tamdesk/bin")
endfunction()

# A module's tests through the module test driver (tests/support/ModuleFixture.h): the module
# library and the installer tool are built before they run. BOTH_STORAGES runs them a second time
# with the data root on the test server, as tamdesk_test does.
function(tamdesk_module_test code)
  cmake_parse_arguments(ARG "BOTH_STORAGES" "" "" ${ARGN})
  set(storages "")
  if(ARG_BOTH_STORAGES)
    set(storages BOTH_STORAGES)
  endif()
  tamdesk_test(${code}_tests ${storages} SOURCES ${ARG_UNPARSED_ARGUMENTS} LIBS tamdesk_module_test_support)
  add_dependencies(${code}_tests ${code} tamdesk-dataroot)
endfunction()

# The targets that compile something, of a folder and every folder under it, into the variable out.
function(tamdesk_compiled_targets folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  set(compiled "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "UTILITY" AND NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND compiled ${target})
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    tamdesk_compiled_targets(${subfolder} below)
    list(APPEND compiled ${below})
  endforeach()
  set(${out} ${compiled} PARENT_SCOPE)
endfunction()

# The tests' own code, compiled without optimisation: test programs, their helper programs and
# every library built for tests alone (every source of it in a tests folder). Optimising them was
# most of a test batch's compile time and tests nothing: the libraries, modules and programs they
# exercise keep the build type's optimisation. Precompiled headers serve only a compilation with
# the same optimisation: a test program reads the test driver's (tamdesk_test), so the driver and
# every program reading it are compiled without, whatever their sources; a module library of the
# tests reads the modules' (tamdesk_module_headers), so it keeps the optimisation they are built with.
function(tamdesk_tests_unoptimised folder)
  tamdesk_compiled_targets(${folder} targets)
  foreach(target IN LISTS targets)
    get_target_property(precompiled ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    set(test_code OFF)
    if(target STREQUAL "tamdesk_test_main" OR precompiled STREQUAL "tamdesk_test_main")
      set(test_code ON)
    elseif(precompiled)
      set(test_code OFF)
    else()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(source IN LISTS sources)
        if(source MATCHES "\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        if(NOT source MATCHES "(^|/)tests/")
          set(test_code OFF)
          break()
        endif()
        set(test_code ON)
      endforeach()
    endif()
    if(test_code)
      # After the build type's -O2, so it wins.
      set_property(TARGET ${target} APPEND PROPERTY COMPILE_OPTIONS -O0)
    endif()
  endforeach()
endfunction()

# Automatic moc for the targets that hold a class needing it (Q_OBJECT, Q_GADGET, Q_NAMESPACE in a
# source or the header of the same name), and for no other: a target with moc waits for its moc step.
function(tamdesk_moc_where_needed folder)
  tamdesk_compiled_targets(${folder} targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      cmake_path(REPLACE_EXTENSION source .h OUTPUT_VARIABLE header)
      set(hits "")
      foreach(file IN ITEMS ${source} ${header})
        if(EXISTS ${file})
          file(STRINGS ${file} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
          list(APPEND hits ${found})
        endif()
      endforeach()
      if(hits)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        break()
      endif()
    endforeach()
  endforeach()
endfunction()
