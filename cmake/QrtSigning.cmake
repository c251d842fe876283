# Authenticode signature of the installer (SHA-256, osslsigncode), the last step of its build.
# Build settings name a PKCS#12 file and a file holding its password: the password is read by
# osslsigncode from that file, so it appears on no command line and in no build log. Without
# them the installer stays unsigned and its build says so. The test presets name the tests'
# own signing certificate (scripts/test-codesign.sh); the release presets name none, so a
# release is signed only with a certificate given at configure time.
set(QRT_SIGNING_PKCS12 "" CACHE FILEPATH "PKCS#12 file (certificate chain and key) that signs the installer; empty: unsigned")
set(QRT_SIGNING_PASSWORD_FILE "" CACHE FILEPATH "File holding the password of QRT_SIGNING_PKCS12 (its first line)")
set(QRT_SIGNING_TIMESTAMP_URL "" CACHE STRING
    "RFC 3161 time-stamp server that countersigns the signature, so that it outlives the certificate; empty: none")

if(CMAKE_CROSSCOMPILING)
  if(QRT_SIGNING_PKCS12 AND QRT_SIGNING_PASSWORD_FILE)
    message(STATUS "The installer is signed with ${QRT_SIGNING_PKCS12}")
  else()
    message(STATUS "The installer stays unsigned: QRT_SIGNING_PKCS12 and QRT_SIGNING_PASSWORD_FILE are not both set")
  endif()
endif()

# qrt_signing_commands(TARGET OUT_VAR): the post-build commands that sign TARGET's file in
# place, or that say it stays unsigned.
function(qrt_signing_commands target out)
  set(file $<TARGET_FILE:${target}>)
  if(QRT_SIGNING_PKCS12 AND QRT_SIGNING_PASSWORD_FILE)
    set(timestamp)
    if(QRT_SIGNING_TIMESTAMP_URL)
      set(timestamp --timestamp ${QRT_SIGNING_TIMESTAMP_URL})
    endif()
    set(${out} COMMAND ${CMAKE_SOURCE_DIR}/tools/authenticode-sign ${timestamp} ${QRT_SIGNING_PKCS12}
                       ${QRT_SIGNING_PASSWORD_FILE} ${file} PARENT_SCOPE)
  else()
    set(${out} COMMAND ${CMAKE_COMMAND} -E echo
               "$<TARGET_FILE_NAME:${target}> is not signed: set QRT_SIGNING_PKCS12 and QRT_SIGNING_PASSWORD_FILE to sign it"
        PARENT_SCOPE)
  endif()
endfunction()
