# Target helpers shared by every subsystem folder.
#
# The same sources build in three ways:
#  - Windows (x64 and x86 cross builds): everything; tests run under Wine through the emulator.
#  - native (QRT_NATIVE): only libraries and tests marked PLATFORM_FREE, with ASan and UBSan.
#  - fuzz (QRT_NATIVE and QRT_FUZZ, clang): PLATFORM_FREE libraries and the fuzz targets.

set(QRT_SOURCE_ROOT ${CMAKE_SOURCE_DIR}/src)
set(QRT_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

if(CMAKE_CROSSCOMPILING)
  set(QRT_TEST_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-tests CACHE PATH "Wine prefix of the tests")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/wine-run --prefix ${QRT_TEST_WINEPREFIX})
  add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601 __USE_MINGW_ANSI_STDIO=1
                          WIN32_LEAN_AND_MEAN NOMINMAX)
  add_compile_options(-Wall -Wextra)
elseif(QRT_NATIVE)
  add_compile_options(-Wall -Wextra -fno-omit-frame-pointer)
  if(QRT_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
    add_link_options(-fsanitize=address,undefined)
  else()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# qrt_add_library(NAME [PLATFORM_FREE] SOURCES ... [WIN_SOURCES ...] [POSIX_SOURCES ...] [DEPS ...] [WIN_LIBS ...])
function(qrt_add_library name)
  cmake_parse_arguments(ARG "PLATFORM_FREE" "" "SOURCES;WIN_SOURCES;POSIX_SOURCES;DEPS;WIN_LIBS" ${ARGN})
  if(QRT_NATIVE AND NOT ARG_PLATFORM_FREE)
    return()
  endif()
  set(sources ${ARG_SOURCES})
  if(WIN32)
    list(APPEND sources ${ARG_WIN_SOURCES})
  else()
    list(APPEND sources ${ARG_POSIX_SOURCES})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${QRT_SOURCE_ROOT} ${QRT_GENERATED_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(WIN32 AND ARG_WIN_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_WIN_LIBS})
  endif()
endfunction()

# qrt_add_test(NAME [PLATFORM_FREE] [FRESH_PREFIX] [WITH_SERVERS] SOURCES ... [DEPS ...])
# One GoogleTest program; under Wine it runs in the tests' prefix, or in a throw-away copy of
# it with FRESH_PREFIX (for tests that install packages or otherwise change the machine).
# WITH_SERVERS runs it beside the tests' HTTP and HTTPS servers on the loopback address
# (tests/net/with-servers.sh tells it where they listen).
function(qrt_add_test name)
  cmake_parse_arguments(ARG "PLATFORM_FREE;FRESH_PREFIX;WITH_SERVERS" "" "SOURCES;DEPS" ${ARGN})
  if(QRT_FUZZ OR (QRT_NATIVE AND NOT ARG_PLATFORM_FREE))
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${QRT_SOURCE_ROOT})
  if(WIN32)
    set(servers)
    if(ARG_WITH_SERVERS)
      set(servers ${CMAKE_SOURCE_DIR}/tests/net/with-servers.sh)
    endif()
    if(ARG_FRESH_PREFIX)
      add_test(NAME ${name} COMMAND ${servers} ${CMAKE_SOURCE_DIR}/tools/wine-run --prefix ${QRT_TEST_WINEPREFIX}
                                    --fresh $<TARGET_FILE:${name}>)
    elseif(ARG_WITH_SERVERS)
      add_test(NAME ${name} COMMAND ${servers} ${CMAKE_SOURCE_DIR}/tools/wine-run --prefix ${QRT_TEST_WINEPREFIX}
                                    $<TARGET_FILE:${name}>)
    else()
      add_test(NAME ${name} COMMAND ${name})
    endif()
    # A window nobody answers must fail the test, not hold up the run.
    set_tests_properties(${name} PROPERTIES LABELS "unit;wine" TIMEOUT 300)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "unit;native")
  endif()
endfunction()

# qrt_add_fuzzer(NAME SOURCES ... DEPS ... CORPUS dir)
# Runs for QRT_FUZZ_SECONDS as a test, from the seed corpus kept in the repository; new inputs
# go to a corpus folder in the build tree so the repository stays unchanged.
function(qrt_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  if(NOT QRT_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(work ${CMAKE_BINARY_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${QRT_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -print_final_stats=1 ${work} ${ARG_CORPUS})
  set_tests_properties(${name} PROPERTIES LABELS "fuzz")
endfunction()
