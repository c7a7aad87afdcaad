# The end-to-end suite for a build whose programs the Linux build's runner
# drives from outside (the runner needs fork, chosen descriptors and
# terminals): every test of that runner becomes a test of this build, named
# PREFIX/Suite.Test, started with ENVIRONMENT (a list of VAR=value, which
# sets ZEMBROVIK_COMMAND to the command that starts this build's program).
# Tests the runner skips are shown as skipped, and a test whose name matches
# no test of the runner (renamed since this build was configured) fails:
# its filter would run nothing and pass.
set(ZEMBROVIK_HOST_END_TO_END_TESTS "${CMAKE_SOURCE_DIR}/build/default/tests/end_to_end_tests"
  CACHE FILEPATH "The end-to-end runner of the Linux build")
if(NOT EXISTS "${ZEMBROVIK_HOST_END_TO_END_TESTS}")
  message(FATAL_ERROR "Build the default preset first: ${ZEMBROVIK_HOST_END_TO_END_TESTS} is missing.")
endif()

function(add_host_end_to_end_tests prefix environment)
  execute_process(COMMAND "${ZEMBROVIK_HOST_END_TO_END_TESTS}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE listing_result)
  if(NOT listing_result EQUAL 0)
    message(FATAL_ERROR "Cannot list the end-to-end tests: ${listing_result}")
  endif()
  string(REPLACE "\n" ";" listing_lines "${listing}")
  foreach(line IN LISTS listing_lines)
    if(line MATCHES "^([^ ].*\\.)$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ #]+)")
      set(name "${suite}${CMAKE_MATCH_1}")
      add_test(NAME "${prefix}/${name}" COMMAND "${ZEMBROVIK_HOST_END_TO_END_TESTS}" "--gtest_filter=${name}")
      set_tests_properties("${prefix}/${name}" PROPERTIES
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
        FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from"
        ENVIRONMENT "${environment}"
        ${ARGN})
    endif()
  endforeach()
endfunction()
