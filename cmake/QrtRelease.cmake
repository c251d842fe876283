# The shipped build's code generation: small code, unused functions and data dropped at link
# time, symbols stripped. Applies to the Windows builds of type MinSizeRel, which every Windows
# preset uses, so the tests run the same machine code that ships (only the server addresses of
# the release presets differ).
#
#  - -Os, and each function and datum in its own section so that --gc-sections can drop what
#    nothing references (the static C++ runtime brings much that the program never calls).
#  - Link-time optimisation for the installer itself (QRT_LTO, off): its libraries are then
#    compiled as fat LTO objects, so test programs link their ordinary code without an LTO step.
#    Off because the cross compiler (mingw-w64 GCC 12) fails with an internal error in the LTO
#    link of the settings library; gc-sections gives most of what LTO would remove.
#  - QRT_STRIP: programs are stripped after the link. The installer's symbols stay beside it
#    in qrtoffline.exe.debug (found through its debug link), with a link map qrtoffline.map for
#    the size work; switch QRT_STRIP off to keep symbols in every program.
if(NOT CMAKE_CROSSCOMPILING OR NOT CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  return()
endif()
option(QRT_LTO "Link-time optimisation of the installer (the mingw-w64 GCC 12 LTO link fails)" OFF)
option(QRT_STRIP "Strip the executables (the installer's symbols are kept in a separate file)" ON)

add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(LINKER:--gc-sections)
if(QRT_LTO)
  add_compile_options(-flto -ffat-lto-objects)
endif()
# Programs are stripped after their link (QRT_STRIP), once their delay-import table has been
# filled and checked from their symbols: qrt_finish_windows_programs in QrtTargets.cmake.

# qrt_release_executable(TARGET): the installer's link: LTO, link map, symbols kept apart.
function(qrt_release_executable target)
  if(NOT CMAKE_CROSSCOMPILING OR NOT CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
    return()
  endif()
  if(QRT_LTO)
    target_link_options(${target} PRIVATE -flto=auto)
  endif()
  target_link_options(${target} PRIVATE LINKER:-Map=$<TARGET_FILE_DIR:${target}>/${target}.map)
  # Stripped after the link with its symbols kept apart (qrt_finish_windows_programs).
  set_target_properties(${target} PROPERTIES QRT_KEEP_SYMBOLS ON)
endfunction()
