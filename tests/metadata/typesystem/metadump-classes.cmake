# metadump --classes over the core library and the type fixture: every class
# of the core library initialises; the fixture reports exactly its malformed
# types (the two parent cycles, the class deriving from one, cyclic interface
# inheritance, bad enums, unresolvable parents); every core library class
# gets its runtime vtable; the details show a struct's layout and vtable; --disasm prints the fixture's method bodies.
function(run out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VEXA_PATH=${CORLIB_DIR} ${METADUMP} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "metadump ${ARGN} exited ${rc}:\n${out}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

run(core --json --classes ${CORLIB_DIR}/System.Private.CoreLib.dll)
if(NOT core MATCHES "\"classes\": ([1-9][0-9]*), \"class_failures\": \\[\\]")
  message(FATAL_ERROR "core library classes:\n${core}")
endif()
# Every class of the core library gets its runtime vtable.
set(core_classes ${CMAKE_MATCH_1})
if(NOT core MATCHES "\"vtables\": ${core_classes}[,}]")
  message(FATAL_ERROR "core library vtables (of ${core_classes} classes):\n${core}")
endif()

run(types --json --classes ${FIXTURE_DIR}/Types.dll)
string(REGEX MATCHALL "\"name\": \"[^\"]*\", \"message\"" failed "${types}")
list(LENGTH failed nfailed)
set(point "{\"name\": \"Fixtures.Point\", \"kind\": \"valuetype\", \"parent\": \"System.ValueType\", \"instance_size\": 24, \"min_align\": 4, \"fields\": \\[{\"name\": \"x\", \"offset\": 16}, {\"name\": \"y\", \"offset\": 20}\\], \"vtable\": \\[\"System.Object::GetHashCode\", ")
if(NOT nfailed EQUAL 10 OR NOT types MATCHES "\"classes\": 37," OR NOT types MATCHES "${point}"
   OR NOT types MATCHES "\"name\": \"Fixtures.ICycle1\", \"message\": \"Recursive type definition detected"
   # an interface lists the interfaces it inherits, never itself
   OR NOT types MATCHES "\"name\": \"Fixtures.IShape\", \"kind\": \"interface\", [^}]*\"interfaces\": \\[\\]}"
   OR NOT types MATCHES "\"name\": \"Fixtures.IColored\", [^}]*\"interfaces\": \\[{\"name\": \"Fixtures.IShape\", \"offset\": 0}\\]}")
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
