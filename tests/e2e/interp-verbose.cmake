# The interpreter's dumps for the method "VEXA_VERBOSE_METHOD" names: the
# IL it starts from, the IR before the optimisation passes and the final
# code, through the runtime's print handler (standard error under vexa-run);
# a method the variable does not name is not dumped.
#
# cmake -DVEXA_RUN=... -DPROGRAM=<return-42.exe> -P interp-verbose.cmake

set(failures "")
# run(SELECTOR): runs the program under the interpreter with the variable set
# to SELECTOR; what it printed lands in `out`.
function(run selector)
  set(ENV{VEXA_VERBOSE_METHOD} "${selector}")
  execute_process(COMMAND ${VEXA_RUN} --interpreter ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE text
                  ERROR_VARIABLE text)
  if(NOT result STREQUAL "42")
    list(APPEND failures "${selector}: exit ${result}, expected 42: ${text}")
  endif()
  set(out "${text}" PARENT_SCOPE)
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

foreach(selector Main Program:Main)
  run(${selector})
  foreach(text "Method int Program:Main (), optimized 0, original code:\nIL_0000: " "Unoptimized IR:\nBB0:\n"
               "Runtime method: int Program:Main () 0x" "Locals size " "Calculated stack height: " "IR_0000: ")
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      list(APPEND failures "${selector}: the output lacks '${text}'")
    endif()
  endforeach()
endforeach()

run(Other)
foreach(text "original code:" "Unoptimized IR:" "Runtime method:")
  string(FIND "${out}" "${text}" at)
  if(NOT at EQUAL -1)
    list(APPEND failures "Other: unexpected '${text}' in '${out}'")
  endif()
endforeach()

if(failures)
  string(REPLACE ";" "\n  " text "${failures}")
  message(FATAL_ERROR "interpreter dumps:\n  ${text}")
endif()
