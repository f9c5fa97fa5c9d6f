# metadump --classes over the core library and the type fixture: the core
# library reports no class failure; the fixture reports exactly its malformed
# types; --disasm prints the fixture's method bodies.
function(run out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VEXA_PATH=${CORLIB_DIR} ${METADUMP} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "metadump ${ARGN} exited ${rc}:\n${out}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

run(core --json --classes ${CORLIB_DIR}/System.Private.CoreLib.dll)
if(NOT core MATCHES "\"classes\": [1-9][0-9]*, \"class_failures\": \\[\\]")
  message(FATAL_ERROR "core library classes:\n${core}")
endif()

run(types --json --classes ${FIXTURE_DIR}/Types.dll)
string(REGEX MATCHALL "\"name\": \"[^\"]*\", \"message\"" failed "${types}")
list(LENGTH failed nfailed)
if(NOT nfailed EQUAL 7 OR NOT types MATCHES "\"classes\": 40,")
  message(FATAL_ERROR "fixture classes (${nfailed} failures):\n${types}")
endif()

run(text --classes ${FIXTURE_DIR}/Types.dll)
if(NOT text MATCHES "\nenum Fixtures.Color : System.Enum flags 0x00000101\n"
   OR NOT text MATCHES "\nfailed Fixtures.CycleA: Cycle found while resolving parent\n")
  message(FATAL_ERROR "fixture class lines:\n${text}")
endif()

run(disasm --disasm ${FIXTURE_DIR}/Types.dll)
if(NOT disasm MATCHES "method void Fixtures.Methods:Every \\(\\)\nIL_0000: nop"
   OR NOT disasm MATCHES "IL_002b: ldstr     \"hi there\"")
  message(FATAL_ERROR "disassembly:\n${disasm}")
endif()
