# Build conventions shared by every folder.

# Compiles go through ccache when the machine has it (several checkouts of the
# tree then share one cache); CI machines without it build as before.
find_program(VEXA_CCACHE ccache)
if(VEXA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VEXA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VEXA_CCACHE})
endif()

add_compile_options(-Wall -Wextra -fno-strict-aliasing)
# The internal-call tables are checked against each other at compile time;
# clang's default constexpr step budget is too small for their size.
add_compile_options($<$<CXX_COMPILER_ID:Clang>:-fconstexpr-steps=33554432>)
# Source paths in assertion messages are relative to the source tree.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(VEXA_WERROR)
  add_compile_options(-Werror)
endif()
if(VEXA_SANITIZE)
  add_compile_options(-fsanitize=${VEXA_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VEXA_SANITIZE})
  # Tracking variable locations through optimised code is most of the compile
  # time of the large test files; sanitizer reports need only line tables.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fno-var-tracking>)
  # Sanitizer reports print line tables only: -g1 (after the build type's -g,
  # so it wins) saves a tenth of the compile time.
  add_compile_options(-g1)
  if(VEXA_SANITIZE MATCHES "thread")
    # ThreadSanitizer does not model standalone fences; the code that uses
    # them pairs each with atomic accesses it does see.
    add_compile_options(-Wno-tsan)
  endif()
  if(VEXA_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# vexa_add_library(NAME [DEPS lib...])
# A static library made of every C and C++ source in the calling folder and its
# subfolders (listed again on every build, so new files need no CMake edit).
# The repository root is the include root: `#include "eglib/..."`.
function(vexa_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads ${CMAKE_DL_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Threads::Threads ${CMAKE_DL_LIBS})
  endif()
endfunction()

# vexa_add_room(NAME [DEPS lib...] [EXCLUDE file...])
# An object library made of every C and C++ source directly in the calling
# folder but the excluded ones: a room of a layer (metadata/image/,
# metadata/types/, ...). Rooms are object libraries so that a layer's static
# archive can be assembled from its rooms, and a program links every
# definition of the rooms it names.
function(vexa_add_room name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Seeds of the shuffled whole-binary runs (fixed, so that a failure repeats).
# One by default: the shuffled runs were half of the suite's time; a search
# for order dependence names more (-DVEXA_SHUFFLE_SEEDS="1;2;3").
set(VEXA_SHUFFLE_SEEDS 1 CACHE STRING "Seeds of the shuffled runs of each test binary")

# The whole runtime as the test host `vexa-run` links it; also for the tests
# and benchmarks that start the runtime the same way. Object libraries add
# their objects only to a target that names them directly, so this is a list,
# not an interface library.
# The stand-ins the runtime still links (tools/stand-ins/) are gathered in
# VEXA_PRODUCT_STAND_INS; tools/stand-ins/in-the-product.txt lists their files
# with what each waits for, and the test `product_link` holds the shipped
# programs to that list.
set(VEXA_PRODUCT_STAND_INS "")
set(VEXA_HOST_RUNTIME_LIBS mini_engine mini_gshare mini_front mini mini_critical_code metadata_startup metadata_types
    metadata_objects metadata_services metadata_marshal metadata_threads
    metadata_threads_objects metadata_runtime_tls metadata_reflection metadata_finalizer metadata_thread_callbacks
    metadata_gc_client
    metadata_gc_client_alloc metadata_gc_client_gchandles metadata_gc_client_types metadata_gc_client_queries
    metadata_gc_client_init metadata_gc_client_managed metadata_foreign_threads metadata_entry_assembly
    metadata_stack_callers metadata_profiler_counters mini_seq_point_breakpoints component ${VEXA_PRODUCT_STAND_INS}
    metadata
    sgen)
# The sources a program adds to those libraries to start the runtime as the
# test host does (tests/support/host-runtime.h).
set(VEXA_HOST_RUNTIME_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/host-runtime.cpp
    ${PROJECT_SOURCE_DIR}/tools/vexa-run/launch-properties.cpp ${PROJECT_SOURCE_DIR}/runtime/launcher/engine-startup.cpp
    ${PROJECT_SOURCE_DIR}/runtime/launcher/jit-helpers.cpp)

# gcc 12 at -O3 reports out-of-bounds and overlapping copies inside inlined
# std::string and std::vector temporaries that cannot happen; test and benchmark programs,
# which build strings freely, would stop -Werror builds on them.
# In sanitizer builds, test and benchmark programs compile without
# optimisation: they are large and gtest-heavy, and optimising their
# instrumented code took most of a cold build (four times as long as -O0),
# while the time they run is spent in the libraries under test, which keep
# the build's optimisation level.
function(vexa_lighten_checked_build target)
  if(VEXA_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

function(vexa_quiet_std_string_warnings target)
  target_compile_options(${target} PRIVATE
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread>)
endfunction()

# vexa_add_test(NAME SOURCES... [LIBS lib...] [LABELS label...])
# A GoogleTest binary; every test in it is registered with CTest. The binary is
# also registered whole, once in its own order and once shuffled per seed of
# VEXA_SHUFFLE_SEEDS (CTest names NAME.whole and NAME.shuffled-SEED, label
# "whole" and the binary's "slow" or "long"), so that a test relying on state another test left fails in CI.
function(vexa_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()  # a test folder whose tests are not written yet
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # The C++ library right after the test framework: in C++20 the string
  # members the framework needs are weak definitions in every object file,
  # and without it the linker would take them from the first archive member
  # of a later runtime library that has one, dragging in that member's layer.
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock stdc++)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  vexa_quiet_std_string_warnings(${name})
  vexa_lighten_checked_build(${name})
  # GoogleTest's headers are parsed once for all test programs.
  target_precompile_headers(${name} REUSE_FROM vexa_test_pch)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
  add_test(NAME ${name}.whole COMMAND ${name})
  set(runs ${name}.whole)
  foreach(seed IN LISTS VEXA_SHUFFLE_SEEDS)
    add_test(NAME ${name}.shuffled-${seed} COMMAND ${name} --gtest_shuffle --gtest_random_seed=${seed})
    list(APPEND runs ${name}.shuffled-${seed})
  endforeach()
  # The whole runs keep the labels that leave a binary out of a run (timing
  # ratios, long runs), so that they are left out with it.
  set(whole_labels whole)
  foreach(label IN ITEMS slow long)
    if(label IN_LIST ARG_LABELS)
      list(APPEND whole_labels ${label})
    endif()
  endforeach()
  # Randomized tests run a share of their seeds there (tests/support/random-seeds.h).
  set_tests_properties(${runs} PROPERTIES LABELS "${whole_labels}" ENVIRONMENT VEXA_TEST_WHOLE_RUN=1)
  if("tsan" IN_LIST ARG_LABELS)
    add_dependencies(vexa_tsan_tests ${name})
  endif()
endfunction()

# The test binaries labelled "tsan", with what they load: the ThreadSanitizer
# build makes only these.
add_custom_target(vexa_tsan_tests)

# Every benchmark program, so that a build compiles them all by one target
# (CI checks them in its build without sanitizers; the sanitizer builds
# leave the benchmarks out).
add_custom_target(vexa_benches)

# vexa_add_bench(NAME SOURCES... [LIBS lib...])
# Benchmarks are timed only in builds without sanitizers. A sanitizer build
# that asks for them compiles their sources, so that they keep up with the
# code, but does not link them: an object library in place of the program.
function(vexa_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(VEXA_SANITIZE)
    add_library(${name} OBJECT ${ARG_SOURCES})
  else()
    add_executable(${name} ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  add_dependencies(vexa_benches ${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  vexa_quiet_std_string_warnings(${name})
  vexa_lighten_checked_build(${name})
endfunction()

find_package(GTest REQUIRED)
include(GoogleTest)
# The precompiled GoogleTest and GoogleMock headers every test program reuses
# (their parse is most of a small test file's compile time).
# An executable, so that the header is compiled with the test programs' flags.
file(WRITE ${PROJECT_BINARY_DIR}/vexa-test-pch.cpp "// Anchors the tests' precompiled header.\nint main() { return 0; }\n")
add_executable(vexa_test_pch ${PROJECT_BINARY_DIR}/vexa-test-pch.cpp)
target_link_libraries(vexa_test_pch PRIVATE GTest::gtest GTest::gmock)
target_precompile_headers(vexa_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
vexa_lighten_checked_build(vexa_test_pch)
if(VEXA_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Adds every direct subfolder that has a CMakeLists.txt, in name order.
function(vexa_add_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The sources that many test programs list (the fakes and helpers of
# tests/support/ and the test host's start-up files) are compiled once each,
# into an object library of their own, and every program takes its objects:
# compiled once per program they took a fifth of the sanitizer build. Called
# once, after every folder is added. Only files that read no per-program
# definition (a fixture folder, the core library's path) can be shared: those
# of tests/support/ but the two below, and the files named here. The fuzz
# targets, built with their own instrumentation, keep their copies.
set(VEXA_UNSHARED_TEST_SOURCES tests/support/jit-fixture.cpp tests/support/trampoline-callers.cpp)
set(VEXA_SHARED_TEST_SOURCES
    tools/vexa-run/launch-properties.cpp runtime/launcher/engine-startup.cpp runtime/launcher/jit-helpers.cpp
    metadata/objects/handle-stack.cpp metadata/gc-client/joinable-threads.cpp
    tests/sgen/collect/collect-test-support.cpp tests/sgen/workers/workers-test-support.cpp)

function(vexa_collect_test_programs dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    # Interface libraries of fakes hand their sources to every program that
    # links them, which compiles them again.
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    if(NOT child MATCHES "/tests/fuzz$")
      vexa_collect_test_programs(${child} more)
      list(APPEND found ${more})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The shareable source a program lists as SOURCE (relative to the program's
# folder or absolute), as a path relative to the source tree; empty if none.
function(vexa_shared_test_source program source out)
  set(${out} "" PARENT_SCOPE)
  if(source MATCHES "^\\$<")
    return()
  endif()
  get_target_property(program_dir ${program} SOURCE_DIR)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${program_dir} NORMALIZE OUTPUT_VARIABLE path)
  cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
  if(relative IN_LIST VEXA_UNSHARED_TEST_SOURCES)
    return()
  endif()
  if(relative MATCHES "^tests/support/[^/]+\\.cpp$" OR relative IN_LIST VEXA_SHARED_TEST_SOURCES)
    set(${out} ${relative} PARENT_SCOPE)
  endif()
endfunction()

function(vexa_share_test_sources)
  vexa_collect_test_programs(${PROJECT_SOURCE_DIR}/tests programs)
  foreach(program IN LISTS programs)
    get_target_property(type ${program} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(property INTERFACE_SOURCES)
      set(includes INTERFACE_INCLUDE_DIRECTORIES)
    else()
      set(property SOURCES)
      set(includes INCLUDE_DIRECTORIES)
    endif()
    get_target_property(sources ${program} ${property})
    if(NOT sources)
      continue()
    endif()
    foreach(source IN LISTS sources)
      vexa_shared_test_source(${program} "${source}" relative)
      if(relative)
        string(MAKE_C_IDENTIFIER "shared_${relative}" library)
        if(NOT TARGET ${library})
          add_library(${library} OBJECT ${PROJECT_SOURCE_DIR}/${relative})
          # The include folders of the first program that lists it (the
          # support files find each other's headers through them).
          target_include_directories(${library} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests
                                     $<TARGET_PROPERTY:${program},${includes}>)
          target_link_libraries(${library} PRIVATE utils GTest::gtest GTest::gmock)
          vexa_quiet_std_string_warnings(${library})
        endif()
        list(APPEND shared_${program} "${source}")
        list(APPEND objects_${program} "$<TARGET_OBJECTS:${library}>")
      endif()
    endforeach()
    if(shared_${program})
      list(REMOVE_ITEM sources ${shared_${program}})
      set_property(TARGET ${program} PROPERTY ${property} ${sources} ${objects_${program}})
    endif()
  endforeach()
endfunction()
