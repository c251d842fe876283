# One fuzz target's test run: a fixed number of runs with a fixed seed from the seed corpus kept
# in the repository, so every run of the test tries the same inputs. New inputs go to WORK, a
# folder in the build tree emptied first, so the repository stays unchanged and earlier runs
# change nothing; a crashing input is kept there too (crash-*).
#   cmake -DFUZZER=path -DWORK=folder -DCORPUS=folder -DRUNS=n -P QrtFuzzRun.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${FUZZER} -seed=1 -runs=${RUNS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                        -artifact_prefix=${WORK}/ ${WORK} ${CORPUS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} ended with ${result}")
endif()
