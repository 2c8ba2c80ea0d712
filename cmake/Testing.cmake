# How tests are registered. Every test carries at least one label, so that any part of the suite
# can be chosen with ctest -L / -LE (ctest --print-labels lists them):
#   unit       Qt-free tests of the core that take well under a second: the quick loop
#              (ctest --preset quick)
#   slow       Qt-free tests that take seconds (a million random boards, the seeded trace)
#   hardening  long seeded random play, and the window's start and close
#   leak       the window's start and close under valgrind
#   gui        the window, its message boxes and the canvas on Qt's offscreen platform
#   x11        the window on a real X server; skipped without one (scripts/test.sh runs them
#              under xvfb-run)
#   orca       the program with a real screen reader (Orca) under openbox; skipped without an X
#              server (scripts/test.sh runs it under xvfb-run, ctest --preset openbox)
#   openbox    the window under openbox: what the window manager's requests do to its size
#   startup    the program started without a usable display
#   soak       minutes of random input to the window under the sanitizers
#   install    the desktop file and the metainfo, checked by their validators
#   sanitizer  every test of a tree built with VARDEL_SANITIZE (added to the labels above)
#   cross      every test of a cross build, run through CMAKE_CROSSCOMPILING_EMULATOR (qemu-user,
#              Wine for Windows, node for WebAssembly)
#   wasm       every test of a WebAssembly tree (emscripten; added to the labels above)
#   web        the web page: its canvas against the desktop's, and the page in headless Chromium

# Labels every test of this tree carries besides its own: the directory's LABELS reach every test
# below it, also the cases GoogleTest lists (after the build, or in a cross tree when ctest runs).
set(VARDEL_TREE_LABELS "")
if(VARDEL_SANITIZE)
  list(APPEND VARDEL_TREE_LABELS sanitizer)
endif()
if(CMAKE_CROSSCOMPILING)
  list(APPEND VARDEL_TREE_LABELS cross)
endif()
if(EMSCRIPTEN)
  list(APPEND VARDEL_TREE_LABELS wasm)
endif()
set_property(DIRECTORY PROPERTY LABELS ${VARDEL_TREE_LABELS})

# Fixtures every test of a cross build needs (a native build needs none).
set(VARDEL_TEST_FIXTURES "")
if(CMAKE_CROSSCOMPILING AND WIN32)
  # Windows programs run under Wine (the toolchain's emulator), in a prefix of this tree's own:
  # the emulator of every program defined from here on carries the prefix, so ctest's listing of
  # a test program's cases runs in it too. One wine server serves the whole ctest run: the
  # fixture starts it with the prefix before the first test and stops it after the last (see
  # cmake/wine-session.sh).
  set(wine_environment WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml=)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine_loader)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${wine_environment} ${wine_loader})
  foreach(step start stop)
    add_test(NAME wine.${step}
             COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/wine-session.sh ${step} ${wine_loader})
    set_tests_properties(wine.${step} PROPERTIES ENVIRONMENT "${wine_environment}" TIMEOUT 120)
  endforeach()
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
  set(VARDEL_TEST_FIXTURES wine)
endif()

# vardel_add_test(NAME name COMMAND command... [LABELS label...] [ENVIRONMENT var=value...]
#                 [TIMEOUT seconds] [SKIP_RETURN_CODE code])
# add_test with the test's labels and the tree's fixtures.
function(vardel_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT;SKIP_RETURN_CODE"
                        "COMMAND;LABELS;ENVIRONMENT")
  if(NOT arg_LABELS)
    message(FATAL_ERROR "vardel_add_test(${arg_NAME}): every test needs a label")
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
  set_tests_properties(${arg_NAME} PROPERTIES LABELS "${arg_LABELS}")
  if(arg_ENVIRONMENT)
    set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  foreach(property TIMEOUT SKIP_RETURN_CODE)
    if(DEFINED arg_${property})
      set_tests_properties(${arg_NAME} PROPERTIES ${property} ${arg_${property}})
    endif()
  endforeach()
  if(VARDEL_TEST_FIXTURES)
    set_tests_properties(${arg_NAME} PROPERTIES FIXTURES_REQUIRED "${VARDEL_TEST_FIXTURES}")
  endif()
endfunction()

# vardel_add_qt_test(NAME name COMMAND command... [LABELS label...] [ENVIRONMENT var=value...]
#                    [TIMEOUT seconds])
# A test of the window on Qt's offscreen platform (label gui unless others are given).
function(vardel_add_qt_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT" "COMMAND;LABELS;ENVIRONMENT")
  if(NOT arg_LABELS)
    set(arg_LABELS gui)
  endif()
  set(timeout "")
  if(DEFINED arg_TIMEOUT)
    set(timeout TIMEOUT ${arg_TIMEOUT})
  endif()
  vardel_add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND} LABELS ${arg_LABELS}
                  ENVIRONMENT QT_QPA_PLATFORM=offscreen ${arg_ENVIRONMENT} ${timeout})
endfunction()

# vardel_add_gtests(target [PREFIX prefix] [LABEL label] [SLOW pattern...] [SLOW_LABEL label]
#                   [TIMEOUT seconds])
# Registers each GoogleTest case of target as a test of its own, labelled unit (or LABEL); the
# cases matching a SLOW pattern (GoogleTest filter syntax, e.g. Suite.* or Suite.Case) are
# labelled slow (or SLOW_LABEL) instead. One label each: gtest_discover_tests loses the
# separators of list-valued properties. A cross build lists the cases when ctest runs, through
# the tree's emulator (qemu-user, Wine, node), not at build time.
function(vardel_add_gtests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;TIMEOUT;LABEL;SLOW_LABEL" "SLOW")
  if(NOT arg_LABEL)
    set(arg_LABEL unit)
  endif()
  if(NOT arg_SLOW_LABEL)
    set(arg_SLOW_LABEL slow)
  endif()
  set(properties "")
  if(DEFINED arg_TIMEOUT)
    list(APPEND properties TIMEOUT ${arg_TIMEOUT})
  endif()
  if(VARDEL_TEST_FIXTURES)
    list(APPEND properties FIXTURES_REQUIRED "${VARDEL_TEST_FIXTURES}")
  endif()
  set(common DISCOVERY_TIMEOUT 120 TEST_PREFIX "${arg_PREFIX}")
  if(CMAKE_CROSSCOMPILING)
    list(APPEND common DISCOVERY_MODE PRE_TEST)
  endif()
  if(arg_SLOW)
    list(JOIN arg_SLOW ":" slow)
    gtest_discover_tests(${target} ${common} TEST_FILTER "-${slow}"
                         PROPERTIES LABELS ${arg_LABEL} ${properties})
    gtest_discover_tests(${target} ${common} TEST_FILTER "${slow}"
                         PROPERTIES LABELS ${arg_SLOW_LABEL} ${properties})
  else()
    gtest_discover_tests(${target} ${common} PROPERTIES LABELS ${arg_LABEL} ${properties})
  endif()
endfunction()
