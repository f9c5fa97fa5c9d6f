# See CMakeLists.txt. Every run has VEXA_PATH unset.
function(run out_var err_var rc_var exe)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=VEXA_PATH ${exe} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
  set(${rc_var} "${rc}" PARENT_SCOPE)
endfunction()

# Every table, both bodies (one with a catch clause of a missing type and
# locals of missing types) and all nine signatures, with nothing resolved.
run(json err rc ${METADUMP} --json ${IMAGE})
if(NOT rc EQUAL 0 OR NOT json MATCHES "\"rows\": {\"Module\": 1, \"TypeRef\": 7, \"TypeDef\": 3, \"Field\": 5, \"MethodDef\": 2, \"Param\": 1, \"StandAloneSig\": 1, \"TypeSpec\": 1, \"Assembly\": 1, \"AssemblyRef\": 2, \"NestedClass\": 1}, \"method_bodies\": 2, \"user_strings\": 0, \"signatures\": 9, \"errors\": \\[\\]}")
  message(FATAL_ERROR "metadump --json (exit ${rc}):\n${json}${err}")
endif()

# References are printed by name: nested TypeDefs and TypeRefs with their
# enclosing types, generic instances and array shapes in full.
run(text err rc ${METADUMP} ${IMAGE})
foreach(line
        "method 0x06000001 Use: instance default class Gone.Thing \\(class Gone.Thing\\)\n  locals: class Gone.Thing, valuetype Gone.Point\n"
        "field 0x04000002 grid: valuetype Gone.Point\\[0...,0...\\]\n"
        "field 0x04000004 callback: method default void \\(class Gone.Thing\\)\n"
        "field 0x04000005 self: class Lost.Holder/Inner\n"
        "typespec 0x1b000001: Gone.Box`1<class Gone.Outer/In\\[\\]>\n")
  if(NOT text MATCHES "${line}")
    message(FATAL_ERROR "metadump text lacks ${line}:\n${text}${err}")
  endif()
endforeach()
if(NOT rc EQUAL 0 OR text MATCHES "error")
  message(FATAL_ERROR "metadump text (exit ${rc}):\n${text}${err}")
endif()

# --classes from the build tree finds the core library without VEXA_PATH; the
# classes that need the missing core library fail, the rest loads.
run(classes err rc ${METADUMP} --json --classes ${IMAGE})
if(NOT rc EQUAL 0 OR NOT classes MATCHES "\"classes\": 1, \"class_failures\": \\[{\"name\": \"Lost.Holder\", \"message\": \"Could not load file or assembly 'Gone.CoreLib")
  message(FATAL_ERROR "metadump --json --classes (exit ${rc}):\n${classes}${err}")
endif()

# A copy of the tool away from the build tree: one line saying where it looked.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/bin)
file(COPY ${METADUMP} DESTINATION ${SCRATCH}/bin)
get_filename_component(name ${METADUMP} NAME)
get_filename_component(image_dir ${IMAGE} DIRECTORY)
run(out err rc ${SCRATCH}/bin/${name} --classes ${IMAGE})
if(NOT rc EQUAL 1 OR NOT err MATCHES
   "^metadump: core library System.Private.CoreLib.dll not found in ${image_dir}, ${SCRATCH}/bin, [^\n]* \\(VEXA_PATH is unset\\)\n$")
  message(FATAL_ERROR "metadump --classes away from the build (exit ${rc}):\n${err}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
