# Helpers that give every target of ours the same standard, warnings and include root.

# The same warnings under g++ and clang; a flag one compiler lacks goes behind its check.
function(sa_apply_warnings target)
  # -Wshadow=local (g++ only): a local shadowing a local or a parameter. Clang has no local-only
  # form (its -Wshadow also flags members), so it checks the lambda case and g++ keeps the rest.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>
    -Wnon-virtual-dtor -Wno-missing-field-initializers)
  if(SA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# sa_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Headers live beside sources and are included from the repository root:
#   #include "engine/core/game_object.h"
function(sa_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  sa_apply_warnings(${name})
endfunction()

# sa_test(<name> SOURCES ... DEPS ... [LABELS ...]) — one GoogleTest executable per module,
# each test case registered with CTest when it runs (not at build time). LABELS tags every case
# (for example "gl" for tests that need a GL context: ctest -L gl / -LE gl).
function(sa_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_environment.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  sa_apply_warnings(${name})
  # One value only: the test discovery hands properties on as a flat list, so a second
  # variable here would shift every property after it (the labels among them). The display,
  # audio and GL thread defaults come from tests/support/test_environment.cpp instead.
  set(env "SA_TEST_CONTENT=${PROJECT_SOURCE_DIR}/content")
  if(ARG_LABELS)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${env}" LABELS "${ARG_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()

# sa_bench(<name> SOURCES ... DEPS ...) — a Google Benchmark executable.
function(sa_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  sa_apply_warnings(${name})
endfunction()
