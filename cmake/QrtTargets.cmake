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
  # This kernel runs no 32-bit code: the 32-bit build's tests run inside the 32-bit Wine root
  # (scripts/x86-root.sh), whose Wine starts 32-bit programs through the emulator.
  set(QRT_TEST_LAUNCHER "")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(QRT_TEST_LAUNCHER ${CMAKE_SOURCE_DIR}/scripts/x86-root.sh run)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QRT_TEST_LAUNCHER} ${CMAKE_SOURCE_DIR}/tools/wine-run --prefix ${QRT_TEST_WINEPREFIX})
  add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601 __USE_MINGW_ANSI_STDIO=1
                          WIN32_LEAN_AND_MEAN NOMINMAX)
  add_compile_options(-Wall -Wextra)
elseif(QRT_NATIVE)
  add_compile_options(-Wall -Wextra -fno-omit-frame-pointer)
  if(QRT_FUZZ)
    # At -O1, without UBSan's alignment check: at -O0 the engine's comparison tracing took every
    # such check for a comparison of its own, a fifth of the merge targets' time. The native
    # build keeps the check and runs every corpus (NAME_corpus tests).
    add_compile_options(-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=alignment)
    add_link_options(-fsanitize=address,undefined)
  elseif(QRT_SANITIZE)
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

# The functions each delay-loaded library may be called for. The delay-load import library
# offers only these, and every program that links it keeps each one's jump stub: the 32-bit
# linker otherwise drops the stub of a function the code calls through its import slot only
# (the usual __declspec(dllimport) call), and the thunk behind that slot goes with it, so the
# first call would jump to nowhere. A call to a function missing here fails at the link with an
# undefined reference to it: add the function to its list.
set(QRT_DELAY_LOADED_FUNCTIONS_msi MsiEnableLogW MsiInstallProductW MsiSetExternalUIW MsiSetInternalUI)
set(QRT_DELAY_LOADED_FUNCTIONS_version GetFileVersionInfoSizeW GetFileVersionInfoW VerQueryValueW)
set(QRT_DELAY_LOADED_FUNCTIONS_wininet HttpOpenRequestW HttpQueryInfoA HttpQueryInfoW HttpSendRequestW InternetCombineUrlW
    InternetCloseHandle InternetConnectW InternetCrackUrlW InternetErrorDlg InternetGetConnectedState
    InternetOpenW InternetReadFile InternetSetOptionW)
set(QRT_DELAY_LOADED_FUNCTIONS_crypt32 CryptBinaryToStringA CryptProtectData CryptStringToBinaryA CryptUnprotectData)
set(QRT_DELAY_LOADED_FUNCTIONS_gdiplus)
set(QRT_DELAY_LOADED_FUNCTIONS_urlmon)

# qrt_delay_import_target(NAME OUT_VAR): an interface target that links the delay-load import
# library of NAME, made once from the functions listed for it, with the hook that loads it.
function(qrt_delay_import_target name out)
  set(target qrt_delay_${name})
  set(${out} ${target} PARENT_SCOPE)
  if(TARGET ${target})
    return()
  endif()
  set(functions ${QRT_DELAY_LOADED_FUNCTIONS_${name}})
  if(NOT functions)
    message(FATAL_ERROR "no function of ${name} is listed in QRT_DELAY_LOADED_FUNCTIONS_${name}")
  endif()
  find_library(QRT_IMPORT_LIBRARY_${name} ${name} REQUIRED NO_CACHE)
  set(implib ${QRT_IMPORT_LIBRARY_${name}})
  set(work ${CMAKE_BINARY_DIR}/delay-imports)
  set(delaylib ${work}/lib${name}_delay.a)
  # The functions as the linker knows them, from the toolchain's import library; 32-bit names
  # carry a leading underscore and their stack size ("_MsiInstallProductW@8"), which the
  # definition lists without the underscore and dlltool's --kill-at drops from the imported name.
  execute_process(COMMAND ${CMAKE_NM} --defined-only ${implib} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list ${implib}")
  endif()
  set(exports "")
  set(undefined "")
  foreach(function ${functions})
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      string(REGEX MATCH " T _${function}@[0-9]+\n" line "${symbols}\n")
    else()
      string(REGEX MATCH " T ${function}\n" line "${symbols}\n")
    endif()
    if(NOT line)
      message(FATAL_ERROR "${implib} offers no function ${function}")
    endif()
    string(REGEX REPLACE "^ T |\n$" "" symbol "${line}")
    list(APPEND undefined LINKER:--undefined=${symbol})
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      string(REGEX REPLACE "^_" "" symbol "${symbol}")
    endif()
    list(APPEND exports ${symbol})
  endforeach()
  list(JOIN exports "\n" body)
  file(MAKE_DIRECTORY ${work})
  file(WRITE ${work}/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${body}\n")
  set(kill_at "")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(kill_at --kill-at)
  endif()
  # dlltool names the library's symbols after its output path: a bare file name keeps the build
  # folder out of the program's symbols.
  execute_process(COMMAND ${CMAKE_DLLTOOL} ${kill_at} --input-def ${name}.def --dllname ${name}.dll
                          --output-delaylib lib${name}_delay.a
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dlltool cannot make the delay-load import library of ${name}")
  endif()
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${delaylib} qrt_delayload)
  target_link_options(${target} INTERFACE ${undefined})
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

# The tests run side by side (ctest -j). Each has a limit that only bounds a hang, a few times
# what it takes on a busy 2-core machine, so that a hang fails fast with its output; the 32-bit
# tier's code runs emulated, QRT_TEST_TIME_FACTOR times slower.
if(CMAKE_CROSSCOMPILING AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QRT_TEST_TIME_FACTOR 2)
else()
  set(QRT_TEST_TIME_FACTOR 1)
endif()

# qrt_test_limit(TEST SECONDS): the test's limit, SECONDS on this build's code.
function(qrt_test_limit test seconds)
  math(EXPR limit "${seconds} * ${QRT_TEST_TIME_FACTOR}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${limit})
endfunction()

# qrt_unit_limit(OUT GIVEN FRESH): GIVEN, or a unit test's limit: 120 s, 180 s in a throw-away copy
# of the prefix (FRESH), whose copy takes a few seconds alone and many more beside the others'.
function(qrt_unit_limit out given fresh)
  if(given)
    set(${out} ${given} PARENT_SCOPE)
  elseif(fresh)
    set(${out} 180 PARENT_SCOPE)
  else()
    set(${out} 120 PARENT_SCOPE)
  endif()
endfunction()

# qrt_in_tests_prefix(TEST [DPI]): the test runs in the tests' prefix itself (of that DPI), not in
# a copy: one such test at a time per prefix. They share its Wine server and its temporary
# folder, with the process-wide log that tests read back, which a writer beside them would cut
# (a record is dropped while another process holds the file).
function(qrt_in_tests_prefix test)
  set(lock qrt_tests_prefix)
  if(ARGN)
    set(lock qrt_tests_prefix_dpi${ARGN})
  endif()
  set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK ${lock})
endfunction()

# qrt_add_test(NAME [PLATFORM_FREE] [FRESH_PREFIX] [WITH_SERVERS] [TIMEOUT SECONDS] SOURCES ... [DEPS ...])
# One GoogleTest program; under Wine it runs in the tests' prefix, or in a throw-away copy of
# it with FRESH_PREFIX (for tests that install packages or otherwise change the machine).
# WITH_SERVERS runs it beside the tests' HTTP and HTTPS servers on the loopback address
# (tests/net/with-servers.sh tells it where they listen). TIMEOUT: the limit on this build's code
# (qrt_test_limit), 120 s unless given (180 s with FRESH_PREFIX: its copy of the prefix takes a
# few seconds alone, many more beside the other tests' copies on a many-core machine).
function(qrt_add_test name)
  cmake_parse_arguments(ARG "PLATFORM_FREE;FRESH_PREFIX;WITH_SERVERS" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  qrt_unit_limit(ARG_TIMEOUT "${ARG_TIMEOUT}" "${ARG_FRESH_PREFIX}")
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
      add_test(NAME ${name} COMMAND ${QRT_TEST_LAUNCHER} ${servers} ${CMAKE_SOURCE_DIR}/tools/wine-run
                                    --prefix ${QRT_TEST_WINEPREFIX} --fresh $<TARGET_FILE:${name}>)
    elseif(ARG_WITH_SERVERS)
      add_test(NAME ${name} COMMAND ${QRT_TEST_LAUNCHER} ${servers} ${CMAKE_SOURCE_DIR}/tools/wine-run
                                    --prefix ${QRT_TEST_WINEPREFIX} $<TARGET_FILE:${name}>)
    else()
      add_test(NAME ${name} COMMAND ${name})
    endif()
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set_tests_properties(${name} PROPERTIES LABELS "unit;wine;x86")
    else()
      set_tests_properties(${name} PROPERTIES LABELS "unit;wine")
    endif()
    if(NOT ARG_FRESH_PREFIX)
      qrt_in_tests_prefix(${name})
    endif()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "unit;native")
  endif()
  # A window nobody answers must fail the test, not hold up the run.
  qrt_test_limit(${name} ${ARG_TIMEOUT})
endfunction()

# qrt_add_fuzzer(NAME SOURCES ... DEPS ... CORPUS dir [RUNS n])
# Runs as a test for RUNS inputs (QRT_FUZZ_RUNS by default) with a fixed seed from the seed
# corpus kept in the repository (cmake/QrtFuzzRun.cmake); scripts/fuzz.sh runs every target for
# a time and grows the corpora.
# In the native build the target is NAME_replay instead, without the fuzzing engine
# (base/fuzz/FuzzReplay.cpp), and the test NAME_corpus runs its corpus once under the native
# build's sanitizers, the checks the fuzz build leaves out included.
function(qrt_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;RUNS" "SOURCES;DEPS" ${ARGN})
  if(QRT_NATIVE AND NOT QRT_FUZZ)
    add_executable(${name}_replay ${ARG_SOURCES} ${QRT_SOURCE_ROOT}/base/fuzz/FuzzReplay.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS})
    add_test(NAME ${name}_corpus COMMAND ${name}_replay ${ARG_CORPUS})
    set_tests_properties(${name}_corpus PROPERTIES LABELS "unit;native")
  endif()
  if(NOT QRT_FUZZ)
    return()
  endif()
  if(NOT ARG_RUNS)
    set(ARG_RUNS ${QRT_FUZZ_RUNS})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DWORK=${CMAKE_BINARY_DIR}/corpus/${name}
                   -DCORPUS=${ARG_CORPUS} -DRUNS=${ARG_RUNS} -P ${CMAKE_SOURCE_DIR}/cmake/QrtFuzzRun.cmake)
  set_tests_properties(${name} PROPERTIES LABELS "fuzz" TIMEOUT 300)
endfunction()

# The system locale (LC_ALL) in which each language of QRT_LANGUAGES runs under Wine: it picks
# the resources' language, the default locale and the dialogs' font faces.
set(QRT_SYSTEM_LOCALES en=en_US zh_CN=zh_CN ja=ja_JP zh_TW=zh_TW de=de_DE es=es_ES fr=fr_FR it=it_IT
                       ko=ko_KR pt_BR=pt_BR sv=sv_SE)

# qrt_add_language_tests(NAME TARGET [FRESH_PREFIX] [SIDE_BY_SIDE] [DPI N] [TIMEOUT SECONDS] [LANGUAGES ...]
#                        [ARGS ...]): runs the
# test program TARGET once per language (of QRT_LANGUAGES, or those of LANGUAGES), as
# NAME.<language>, in that language's system locale, with QRT_EXPECT_LOCALE naming the language;
# FRESH_PREFIX gives each run a throw-away copy of the tests' prefix. DPI runs it on a screen of
# N dots per inch (the tests' prefix copied with that DPI, tools/wine-run --dpi), with
# QRT_EXPECT_DPI naming it. SIDE_BY_SIDE: the runs share the prefix of their DPI with nothing
# but each other and read nothing of it that another changes (they write the log, read none), so
# they need no lock of it. TIMEOUT: each run's limit (qrt_test_limit), 120 s unless given (180 s with FRESH_PREFIX).
function(qrt_add_language_tests name target)
  cmake_parse_arguments(ARG "FRESH_PREFIX;SIDE_BY_SIDE" "DPI;TIMEOUT" "LANGUAGES;ARGS" ${ARGN})
  qrt_unit_limit(ARG_TIMEOUT "${ARG_TIMEOUT}" "${ARG_FRESH_PREFIX}")
  set(fresh)
  if(ARG_FRESH_PREFIX)
    set(fresh --fresh)
  endif()
  set(dpi)
  set(expect_dpi)
  if(ARG_DPI)
    set(dpi --dpi ${ARG_DPI})
    set(expect_dpi QRT_EXPECT_DPI=${ARG_DPI})
  endif()
  set(languages ${QRT_LANGUAGES})
  if(ARG_LANGUAGES)
    set(languages ${ARG_LANGUAGES})
  endif()
  foreach(language ${languages})
    if(NOT language IN_LIST QRT_LANGUAGES)
      message(FATAL_ERROR "${language} is not a language of QRT_LANGUAGES")
    endif()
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
             COMMAND ${CMAKE_COMMAND} -E env QRT_EXPECT_LOCALE=${language} ${expect_dpi}
                     ${CMAKE_SOURCE_DIR}/tools/with-locale ${system_locale}
                     ${CMAKE_SOURCE_DIR}/tools/wine-run --prefix ${QRT_TEST_WINEPREFIX} ${dpi} ${fresh}
                     $<TARGET_FILE:${target}> ${ARG_ARGS})
    set_tests_properties(${name}.${language} PROPERTIES LABELS "unit;wine;languages")
    qrt_test_limit(${name}.${language} ${ARG_TIMEOUT})
    if(NOT ARG_FRESH_PREFIX AND NOT ARG_SIDE_BY_SIDE)
      qrt_in_tests_prefix(${name}.${language} ${ARG_DPI})
    endif()
  endforeach()
endfunction()

# The system's libraries whose exports the delay-import check reads: Wine's builds of them (the
# 32-bit ones from the 32-bit Wine root of scripts/x86-root.sh). Where they are missing, the
# check reads the functions from the definitions it made the delay-load libraries from.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(qrt_default_dll_dir /var/cache/qrt/x86-root/usr/lib/i386-linux-gnu/wine/i386-windows)
else()
  set(qrt_default_dll_dir /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
endif()
set(QRT_SYSTEM_DLL_DIR ${qrt_default_dll_dir} CACHE PATH "Folder of the system libraries the delay-import check reads")

# qrt_finish_windows_program(TARGET): after every link of a Windows program, its delay-import
# directory is filled and checked (tools/check-delay-imports: a function that would not
# resolve fails the build), then the program is stripped (QRT_STRIP), the installer with its
# symbols kept apart (QRT_KEEP_SYMBOLS), and a program marked QRT_SIGN is signed last, once no
# step changes its bytes any more (cmake/QrtSigning.cmake). A program marked QRT_UNCHECKED_DELAY_IMPORTS (the
# check's broken fixture) is filled but not checked. Called at the end of the folder that made
# the program, so that the folder's properties are set by then.
function(qrt_finish_windows_program target)
  set(tool ${CMAKE_SOURCE_DIR}/tools/check-delay-imports)
  set(file $<TARGET_FILE:${target}>)
  set(commands COMMAND ${tool} --fill --nm ${CMAKE_NM} ${file})
  get_target_property(unchecked ${target} QRT_UNCHECKED_DELAY_IMPORTS)
  if(NOT unchecked)
    list(APPEND commands COMMAND ${tool} --dll-dir ${QRT_SYSTEM_DLL_DIR}
                                 --def-dir ${CMAKE_BINARY_DIR}/delay-imports ${file})
  endif()
  get_target_property(keep_symbols ${target} QRT_KEEP_SYMBOLS)
  set(objcopy ${QRT_PE_REWRITE_ENV} ${CMAKE_OBJCOPY})
  set(strip ${QRT_PE_REWRITE_ENV} ${CMAKE_STRIP})
  if(QRT_STRIP AND keep_symbols)
    list(APPEND commands
      COMMAND ${objcopy} --only-keep-debug ${file} ${file}.debug
      COMMAND ${strip} --strip-all ${file}
      COMMAND ${objcopy} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug ${file})
  elseif(QRT_STRIP)
    list(APPEND commands COMMAND ${strip} --strip-all ${file})
  endif()
  get_target_property(sign ${target} QRT_SIGN)
  if(sign)
    qrt_signing_commands(${target} signing)
    list(APPEND commands ${signing})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD ${commands}
                     WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}> VERBATIM)
endfunction()

# Every executable and DLL of a Windows build is finished as above, whichever folder makes it.
if(CMAKE_CROSSCOMPILING)
  function(add_executable name)
    _add_executable(${ARGV})
    if(NOT "IMPORTED" IN_LIST ARGN AND NOT "ALIAS" IN_LIST ARGN)
      # The name is fixed now; a deferred call would read the variable only at its run.
      cmake_language(EVAL CODE "cmake_language(DEFER CALL qrt_finish_windows_program [[${name}]])")
    endif()
  endfunction()
  function(add_library name)
    _add_library(${ARGV})
    if(("SHARED" IN_LIST ARGN OR "MODULE" IN_LIST ARGN) AND NOT "IMPORTED" IN_LIST ARGN)
      # The name is fixed now; a deferred call would read the variable only at its run.
      cmake_language(EVAL CODE "cmake_language(DEFER CALL qrt_finish_windows_program [[${name}]])")
    endif()
  endfunction()
endif()
