# Fails when a test that ctest lists has a name nobody can read: a byte dump
# of a case ("/<", "-byte object", "GetParam()") or a bare case index
# ("/3"), which is what an INSTANTIATE_TEST_SUITE_P without a name generator
# gives. Such names also change from build to build (the dump holds
# addresses), so a failing case could not even be run again by name.
#
#   cmake -DCTEST=<ctest> -DBUILD_DIR=<build folder> -P tests/readable_names.cmake
execute_process(COMMAND "${CTEST}" --test-dir "${BUILD_DIR}" -N
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${status})")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(named 0)
set(unreadable "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *Test +#[0-9]+: (.*)$")
    set(name "${CMAKE_MATCH_1}")
    math(EXPR named "${named} + 1")
    if(name MATCHES "/<|-byte object|GetParam\\(\\)|/[0-9]+$")
      string(APPEND unreadable "\n  ${name}")
    endif()
  endif()
endforeach()
if(named EQUAL 0)
  message(FATAL_ERROR "ctest -N listed no tests in ${BUILD_DIR}")
endif()
if(unreadable)
  message(FATAL_ERROR "tests without a readable case name (give the INSTANTIATE_TEST_SUITE_P a name generator, "
                      "e.g. CaseName{} from tests/test_support.h):${unreadable}")
endif()
message(STATUS "${named} test names, all readable")
