# Reproducible Windows builds: one commit gives the same bytes in any folder, at any time.
#  - File names the compiler records (__FILE__ in log records, debug information) are relative
#    to the source or build folder; the log prints only the part after the last slash anyway.
#    The build folder's map comes last so that it wins for generated files (GCC tries the
#    maps from the last one given).
#  - No time stamp in the PE header: not from the linker, nor from objcopy and strip.
#  - Packages made during the build (packages/make-standin) take their dates from
#    QRT_SOURCE_DATE_EPOCH: SOURCE_DATE_EPOCH when set at configure time, else the time of the
#    commit configured.
if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()
# A compiler cache with a base folder (ccache's CCACHE_BASEDIR) hands the compiler paths relative
# to the build folder ("../../src/..."): the second map makes those read the same as without it.
file(RELATIVE_PATH qrt_source_from_build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
string(REGEX REPLACE "/+$" "" qrt_source_from_build "${qrt_source_from_build}")
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -ffile-prefix-map=${qrt_source_from_build}/=
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
add_link_options(LINKER:--no-insert-timestamp)
# objcopy and strip stamp the PE header of every file they rewrite with the time of the run,
# unless SOURCE_DATE_EPOCH gives one: 0, as the linker leaves it. Their commands start with this.
set(QRT_PE_REWRITE_ENV ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)

set(QRT_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
if(NOT QRT_SOURCE_DATE_EPOCH)
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE QRT_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT QRT_SOURCE_DATE_EPOCH)
  # 1980-01-01, the earliest date a cabinet can hold.
  set(QRT_SOURCE_DATE_EPOCH 315532800)
endif()
