# Helpers for the two test suites.
#
# kestrova_add_gtest(NAME SOURCES... LIBS...)        native GoogleTest executable
# kestrova_add_e2e_test(NAME COMMAND cmd args...)    a step of the Wine suite (below)
include_guard(GLOBAL)

if(NOT KESTROVA_WINDOWS)
  include(GoogleTest)
endif()

function(kestrova_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${KESTROVA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()

# The Wine tests run side by side, each in a session of its own (virtual
# display, prefix, wineserver and a private copy of its programs' folders;
# scripts/wine/e2e-step.sh). A setup step boots the prefix template once and
# empties the screenshot folder; a cleanup step ends any step session left
# behind. COST orders the long steps first, so the run ends with short ones.
set(KESTROVA_E2E_STATE ${CMAKE_BINARY_DIR}/e2e/session)
set(KESTROVA_WINE_SCRIPTS ${PROJECT_SOURCE_DIR}/scripts/wine)

function(kestrova_e2e_session)
  get_property(defined GLOBAL PROPERTY KESTROVA_E2E_SESSION_DEFINED)
  if(defined)
    return()
  endif()
  set_property(GLOBAL PROPERTY KESTROVA_E2E_SESSION_DEFINED TRUE)
  # Each step's prefix has the sample font installed, as a user's has.
  add_test(NAME e2e.session.start
           COMMAND bash ${KESTROVA_WINE_SCRIPTS}/e2e-session.sh suite ${KESTROVA_E2E_STATE}
                   ${CMAKE_BINARY_DIR}/bin/KESTAMIL.TTF "Kestrova Tamil")
  set_tests_properties(e2e.session.start PROPERTIES FIXTURES_SETUP wine_session TIMEOUT 180)
  add_test(NAME e2e.session.stop
           COMMAND bash ${KESTROVA_WINE_SCRIPTS}/e2e-session.sh stop ${KESTROVA_E2E_STATE})
  set_tests_properties(e2e.session.stop PROPERTIES FIXTURES_CLEANUP wine_session TIMEOUT 120)
endfunction()

# kestrova_add_e2e_test(NAME COMMAND cmd args... [TIMEOUT s] [COST n]):
# COST is the step's usual length in seconds, so the longest start first.
function(kestrova_add_e2e_test name)
  cmake_parse_arguments(T "" "TIMEOUT;COST" "COMMAND" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_COST)
    set(T_COST 30)
  endif()
  kestrova_e2e_session()
  add_test(NAME e2e.${name}
           COMMAND bash ${KESTROVA_WINE_SCRIPTS}/e2e-step.sh ${KESTROVA_E2E_STATE} ${name} ${T_COMMAND})
  set_tests_properties(e2e.${name} PROPERTIES FIXTURES_REQUIRED wine_session
                       TIMEOUT ${T_TIMEOUT} COST ${T_COST})
endfunction()
