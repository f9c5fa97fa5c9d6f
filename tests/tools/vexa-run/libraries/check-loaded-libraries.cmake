# Runs PROGRAM under VEXA_RUN (or the application executable LAUNCHER, which
# runs its bundle's entry assembly) with the dynamic linker reporting every
# file it loads, then checks the exit code (EXIT) and which libraries were
# loaded: none of the name prefixes in ABSENT, each of those in PRESENT.
# Lists arrive with "," between items.
if(LAUNCHER)
  set(command ${LAUNCHER})
  set(PROGRAM ${LAUNCHER})
else()
  set(command ${VEXA_RUN} -q ${PROGRAM})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${command}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE log)
if(NOT result STREQUAL EXIT)
  message(FATAL_ERROR "${PROGRAM}: exit code ${result}, expected ${EXIT}\n${output}\n${log}")
endif()
string(REPLACE "," ";" absent "${ABSENT}")
string(REPLACE "," ";" present "${PRESENT}")
# A name stands for itself in the patterns ("libstdc++" holds regex operators).
function(literal_pattern name out)
  string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" escaped "${name}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()
foreach(name IN LISTS absent)
  literal_pattern("${name}" name)
  string(REGEX MATCH "file=[^ ]*/?${name}[^ ]* \\[0\\];  *(needed|dynamically loaded) by [^\n]*" line "${log}")
  if(line)
    message(FATAL_ERROR "${PROGRAM} loaded ${name}: ${line}")
  endif()
endforeach()
foreach(name IN LISTS present)
  literal_pattern("${name}" name)
  if(NOT log MATCHES "file=[^ ]*/?${name}[^ ]* \\[0\\];  *(needed|dynamically loaded) by ")
    message(FATAL_ERROR "${PROGRAM} did not load ${name}\n${log}")
  endif()
endforeach()
