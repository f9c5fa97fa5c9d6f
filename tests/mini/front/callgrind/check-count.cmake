# Runs translate-count under callgrind and fails when the instructions the
# counted translation pass executes, per IL byte translated, exceed CEILING.
# The ceiling is about 1.5 times the figure of the change that set it, so that
# a regression shows and noise does not; lower it when the front end gets
# faster, raise it only for a change that must cost more.
#   cmake -DPROGRAM=... -DCORLIB_DIR=... -DFIXTURE_DIR=... -DCEILING=N -DWORK_DIR=... -P check-count.cmake
find_program(VALGRIND valgrind)
if(NOT VALGRIND)
  message("SKIPPED: valgrind is not installed, so the translation's instruction count is not checked "
          "(Debian: apt-get install valgrind)")
  return()
endif()
file(MAKE_DIRECTORY ${WORK_DIR})
set(out ${WORK_DIR}/callgrind.out)
file(REMOVE ${out})
execute_process(COMMAND ${VALGRIND} --tool=callgrind --toggle-collect=vexa_counted_translation_pass
                        --callgrind-out-file=${out} ${PROGRAM} ${CORLIB_DIR} ${FIXTURE_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "translate-count under callgrind failed (${rc}):\n${stdout}\n${stderr}")
endif()
if(NOT stdout MATCHES "il_bytes ([0-9]+)")
  message(FATAL_ERROR "translate-count printed no IL size:\n${stdout}")
endif()
set(il_bytes ${CMAKE_MATCH_1})
file(STRINGS ${out} totals REGEX "^(summary|totals): [0-9]+")
if(NOT totals MATCHES "([0-9]+)")
  message(FATAL_ERROR "no instruction count in ${out}")
endif()
set(instructions ${CMAKE_MATCH_1})
math(EXPR per_byte "${instructions} / ${il_bytes}")
message("${instructions} instructions for ${il_bytes} IL bytes: ${per_byte} per IL byte (ceiling ${CEILING})")
if(per_byte GREATER CEILING)
  message(FATAL_ERROR "the translation executes ${per_byte} instructions per IL byte, above its ceiling of ${CEILING}")
endif()
