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

# Libraries that not every supported Windows takes from its system folder: a program that
# imported them at load time would take a copy planted in its own folder (a download folder)
# first. They are delay-loaded instead, through the hook of system/DelayLoadHook.cpp that loads
# each by its full path in the system folder. A library named in WIN_LIBS that is on this list
# is linked that way; tools/check-imports keeps the load-time imports to the system's own.
set(QRT_DELAY_LOADED_LIBRARIES msi version wininet crypt32 gdiplus urlmon)

# qrt_delay_import_target(NAME OUT_VAR): an interface target that links the delay-load import
# library of NAME, made once from the toolchain's import library, with the hook that loads it.
function(qrt_delay_import_target name out)
  set(target qrt_delay_${name})
  set(${out} ${target} PARENT_SCOPE)
  if(TARGET ${target})
    return()
  endif()
  find_library(QRT_IMPORT_LIBRARY_${name} ${name} REQUIRED NO_CACHE)
  set(implib ${QRT_IMPORT_LIBRARY_${name}})
  set(work ${CMAKE_BINARY_DIR}/delay-imports)
  set(delaylib ${work}/lib${name}_delay.a)
  # The functions the import library offers, as the linker knows them; 32-bit names carry a
  # leading underscore and their stack size ("_MsiInstallProductW@8"), which the definition
  # lists without the underscore and dlltool's --kill-at drops from the imported name.
  execute_process(COMMAND ${CMAKE_NM} --defined-only ${implib} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list ${implib}")
  endif()
  string(REGEX MATCHALL "[^\n]* T [^\n]*" lines "${symbols}")
  set(exports "")
  foreach(line ${lines})
    string(REGEX REPLACE ".* T " "" symbol "${line}")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      string(REGEX REPLACE "^_" "" symbol "${symbol}")
    endif()
    list(APPEND exports ${symbol})
  endforeach()
  list(REMOVE_DUPLICATES exports)
  list(JOIN exports "\n" body)
  file(MAKE_DIRECTORY ${work})
  file(WRITE ${work}/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${body}\n")
  set(kill_at "")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(kill_at --kill-at)
  endif()
  execute_process(COMMAND ${CMAKE_DLLTOOL} ${kill_at} --input-def ${work}/${name}.def --dllname ${name}.dll
                          --output-delaylib ${delaylib}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dlltool cannot make the delay-load import library of ${name}")
  endif()
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${delaylib} qrt_delayload)
  # The hook must come from qrt_delayload, not from the runtime library's empty default,
  # which would let the loader search for the library by its bare name.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(${target} INTERFACE LINKER:--undefined=___pfnDliNotifyHook2)
  else()
    target_link_options(${target} INTERFACE LINKER:--undefined=__pfnDliNotifyHook2)
  endif()
endfunction()

# qrt_windows_libraries(OUT_VAR LIB...): the libraries to link for WIN_LIBS.
function(qrt_windows_libraries out)
  set(libs "")
  foreach(lib ${ARGN})
    if(lib IN_LIST QRT_DELAY_LOADED_LIBRARIES)
      qrt_delay_import_target(${lib} lib)
    endif()
    list(APPEND libs ${lib})
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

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
    qrt_windows_libraries(libs ${ARG_WIN_LIBS})
    target_link_libraries(${name} PUBLIC ${libs})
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
    # A window nobody answers must fail the test, not hold up the run; the limit allows for an
    # emulated or busy machine many times slower than a quiet one.
    set_tests_properties(${name} PROPERTIES LABELS "unit;wine" TIMEOUT 900)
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

# The system locale (LC_ALL) in which each language of QRT_LANGUAGES runs under Wine: it picks
# the resources' language, the default locale and the dialogs' font faces.
set(QRT_SYSTEM_LOCALES en=en_US zh_CN=zh_CN ja=ja_JP zh_TW=zh_TW de=de_DE es=es_ES fr=fr_FR it=it_IT
                       ko=ko_KR pt_BR=pt_BR sv=sv_SE)

# qrt_add_language_tests(NAME TARGET [FRESH_PREFIX] [ARGS ...]): runs the test program TARGET once
# per language, as NAME.<language>, in that language's system locale, with QRT_EXPECT_LOCALE
# naming the language; FRESH_PREFIX gives each run a throw-away copy of the tests' prefix.
function(qrt_add_language_tests name target)
  cmake_parse_arguments(ARG "FRESH_PREFIX" "" "ARGS" ${ARGN})
  set(fresh)
  if(ARG_FRESH_PREFIX)
    set(fresh --fresh)
  endif()
  foreach(language ${QRT_LANGUAGES})
    set(system_locale)
    foreach(pair ${QRT_SYSTEM_LOCALES})
      if(pair MATCHES "^${language}=(.*)$")
        set(system_locale ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT system_locale)
      message(FATAL_ERROR "QRT_SYSTEM_LOCALES names no system locale for ${language}")
    endif()
    add_test(NAME ${name}.${language}
             COMMAND ${CMAKE_COMMAND} -E env QRT_EXPECT_LOCALE=${language}
                     ${CMAKE_SOURCE_DIR}/tools/with-locale ${system_locale}
                     ${CMAKE_SOURCE_DIR}/tools/wine-run --prefix ${QRT_TEST_WINEPREFIX} ${fresh}
                     $<TARGET_FILE:${target}> ${ARG_ARGS})
    set_tests_properties(${name}.${language} PROPERTIES LABELS "unit;wine;languages" TIMEOUT 600)
  endforeach()
endfunction()
