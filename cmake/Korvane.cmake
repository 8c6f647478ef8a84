# Shared helpers: every library, test and benchmark target goes through these so
# warnings, include paths and precompiled headers stay the same everywhere.

# nlohmann/json.hpp is left out on purpose: in a precompiled header it costs every file about
# 2.5 s and 400 KB of debug information, used or not; the files working with JSON include it.
set(KORVANE_PCH_HEADERS
  <QObject> <QString> <QStringList> <QByteArray> <QVariant> <QList> <QHash> <QMap>
  <QDebug> <QTimer> <QPointer>
  <optional> <string> <vector> <memory> <functional>)

# Precompiled headers speed up one cold build, but their .gch differs per build folder, so ccache
# cannot share objects between clones; turn them off where several clones build side by side.
option(KORVANE_PCH "Use precompiled headers" ON)

# Debug information of RelWithDebInfo builds: line tables and function names, enough for every
# crash trace and profile, in about 70 % of the compile time of full information. Set it to -g to
# inspect local variables of optimised code; a Debug build always has full information.
set(KORVANE_DEBUG_INFO "-g1" CACHE STRING "Debug information flags for RelWithDebInfo builds")

function(korvane_compile_flags target)
  # Shadowed names and polymorphic bases without virtual destructors have each hidden a real fault.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2)
  # GCC 12 reports std::optional members as maybe-uninitialized at -O2 where they are not.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(KORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:${KORVANE_DEBUG_INFO}>)
endfunction()

# The header list is compiled once, by a target of its own, and every other target reuses that
# file: one per target cost a full compile and about 185 MB each although all were the same.
# Every target is built with the same language flags, and the Qt module macros that differ
# between targets are not looked at by these headers, so the one file is valid everywhere
# (-Winvalid-pch would say otherwise).
if(KORVANE_PCH AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(_pch_source ${CMAKE_BINARY_DIR}/korvane_pch.cpp)
  if(NOT EXISTS ${_pch_source})
    file(WRITE ${_pch_source} "// Only here to build the shared precompiled header.\n")
  endif()
  add_library(korvane_pch STATIC ${_pch_source})
  set_target_properties(korvane_pch PROPERTIES AUTOMOC OFF AUTORCC OFF)
  target_link_libraries(korvane_pch PRIVATE Qt6::Core nlohmann_json::nlohmann_json)
  target_precompile_headers(korvane_pch PRIVATE ${KORVANE_PCH_HEADERS})
  korvane_compile_flags(korvane_pch)
endif()

# The files of a library or test are compiled in batches of this many as one translation unit:
# each file used to compile the same Qt, QCoro and GoogleTest code and write the same debug
# information again, which was most of a cold build. Names private to a file must therefore be
# unique within its target.
option(KORVANE_UNITY "Compile the files of a target in batches" ON)
set(KORVANE_UNITY_BATCH 16 CACHE STRING "Files per batch when KORVANE_UNITY is on")
# The tests' own code is built for compile speed, with line tables for failure traces; the code
# they test keeps the build type's flags. Clear this to debug a test with its local variables.
set(KORVANE_TEST_FLAGS "-Og;-g1" CACHE STRING "Extra compile flags for test sources")

# lld links a test program in a third of gold's CPU time and gold in half the default linker's;
# the first the toolchain has is taken. One thread each: links run beside compiles, where more
# threads only cost CPU.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" KORVANE_HAS_LLD)
if(KORVANE_HAS_LLD)
  add_link_options(-fuse-ld=lld -Wl,--threads=1)
else()
  check_linker_flag(CXX "-fuse-ld=gold" KORVANE_HAS_GOLD)
  if(KORVANE_HAS_GOLD)
    add_link_options(-fuse-ld=gold)
  endif()
endif()

function(korvane_unity target)
  if(KORVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVANE_UNITY_BATCH})
    # A class private to its file (a test fixture, a row widget) may be the base of another
    # class there; once the file is included into a batch GCC takes it for a header and warns.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# Unity batches and the test flags for a test executable or the test support library.
function(korvane_test_build target)
  korvane_unity(${target})
  target_compile_options(${target} PRIVATE ${KORVANE_TEST_FLAGS})
endfunction()

function(korvane_target_defaults target)
  korvane_compile_flags(${target})
  get_target_property(_type ${target} TYPE)
  if(TARGET korvane_pch AND NOT _type STREQUAL "INTERFACE_LIBRARY")
    target_precompile_headers(${target} REUSE_FROM korvane_pch)
    # Each .cpp includes the moc output of its own header, so the target's moc collection is
    # empty, and loading the precompiled header for it would be its whole cost.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# korvane_add_library(<name> [SOURCES ...] [DEPS ...] [RESOURCES ...])
# Static library for one src/ folder; src/ is the include root ("utils/X.h").
# Without SOURCES every .cpp/.h under the folder (recursively) is taken, so new
# files need no edit here.
function(korvane_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;RESOURCES" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB_RECURSE A_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_library(${name} STATIC ${A_SOURCES} ${A_RESOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core nlohmann_json::nlohmann_json ${A_DEPS})
  korvane_target_defaults(${name})
  korvane_unity(${name})
endfunction()

# korvane_add_test(<name> [SOURCES ...] [DEPS ...])
# One GoogleTest executable per area, linked with the shared test main and stubs.
# Without SOURCES every .cpp/.h in the folder is taken.
function(korvane_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE korvane_test_support ${A_DEPS})
  korvane_target_defaults(${name})
  korvane_test_build(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    # A loaded machine or a sanitized build runs a few times slower: listing the tests may take longer
    # than the default 5 s, and a walk test longer than two minutes.
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# korvane_add_bench(<name> SOURCES ... [DEPS ...])
function(korvane_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${A_DEPS})
  korvane_target_defaults(${name})
endfunction()
