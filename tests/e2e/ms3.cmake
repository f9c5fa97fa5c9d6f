# The entry-point milestone over the whole runtime: vexa-run starts it as the
# launcher does (AppContext.Setup compiled by the JIT) and runs the entry
# point of four programs the suite already builds:
#   Main returning 42 gives 42; a void Main gives 0; a library without entry
#   point gives 1 and the runtime's message; a throwing module initialiser
#   gives 1 and its message, and Main does not run.
#
# cmake -DVEXA_RUN=... -DPROGRAMS=<e2e build dir> [-DENV=K=V;...] -P ms3.cmake

foreach(assignment IN LISTS ENV)
  if(assignment MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()

set(failures "")
# check(NAME PROGRAM EXIT STDERR_TEXT...): runs the program and checks its
# exit status and that standard error holds each text.
function(check name program exit)
  execute_process(COMMAND ${VEXA_RUN} ${program} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL "${exit}")
    list(APPEND failures "${name}: exit ${result}, expected ${exit}")
  endif()
  foreach(text IN LISTS ARGN)
    string(FIND "${err}" "${text}" at)
    if(at EQUAL -1)
      list(APPEND failures "${name}: standard error lacks '${text}'")
    endif()
  endforeach()
  # (The verbose method's compile log goes partly to standard output.)
  if(NOT DEFINED ENV{VEXA_VERBOSE_METHOD} AND NOT out STREQUAL "")
    list(APPEND failures "${name}: unexpected standard output '${out}'")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(ENV{VEXA_VERBOSE_METHOD} "System.AppContext:Setup")
check("Main returning 42" ${PROGRAMS}/entry/return-42/return-42.exe 42
      "Method System.AppContext:Setup (char**,char**,int) emitted at" "vexa-run: exit code 42")
unset(ENV{VEXA_VERBOSE_METHOD})
check("void Main" ${PROGRAMS}/entry/void-main/void-main.exe 0 "vexa-run: exit code 0")
check("library" ${PROGRAMS}/entry/library/library.dll 1
      "Assembly '${PROGRAMS}/entry/library/library.dll' doesn't have an entry point.")
check("throwing module initialiser" ${PROGRAMS}/entry/module-init-throws/module-init-throws.exe 1
      "Failed to run module constructor due to")

if(failures)
  string(REPLACE ";" "\n  " text "${failures}")
  message(FATAL_ERROR "MS3 failed:\n  ${text}")
endif()
message(STATUS "MS3: 4 programs as expected")
