# Runs the fuzzer from the seed corpus and the regression cases, then prints its figures.
# New inputs go to a corpus in the build tree, crash files next to it; FUZZ_SECONDS in the
# environment overrides the time given by the test.
if(NOT "$ENV{FUZZ_SECONDS}" STREQUAL "")
    set(SECONDS $ENV{FUZZ_SECONDS})
endif()
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/crashes)
execute_process(
    COMMAND ${FUZZER}
        -max_total_time=${SECONDS}
        -max_len=4096
        -timeout=10
        -print_final_stats=1
        -dict=${SOURCE}/numbertext.dict
        -artifact_prefix=${WORK}/crashes/
        ${WORK}/corpus ${SOURCE}/corpus ${SOURCE}/regressions
    RESULT_VARIABLE result
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log
)
file(WRITE ${WORK}/fuzz.log "${log}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${log}\nThe fuzzer failed (${result}); copy its crash file from "
        "${WORK}/crashes to ${SOURCE}/regressions to keep it as a regression case.")
endif()
string(REGEX MATCHALL "(#[0-9]+[\t ]+DONE[^\n]*|Done [^\n]*|stat::[^\n]*)" figures "${log}")
list(JOIN figures "\n" figures)
message("${figures}")
