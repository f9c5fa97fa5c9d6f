# Runs `metadump --json` on every assembled IL fixture of the build (the
# outputs of add_cil_assembly under tests/ and managed/) and fails when one
# cannot be read or reports errors. `metadump --lines --json` must read every
# fixture too, and find the symbols of those written with them (a ".pdb"
# beside the image, or "Embedded" in the image's name). With SHARDS and SHARD
# set, only the images whose place in the sorted list is SHARD modulo SHARDS.
file(GLOB_RECURSE images
     ${ROOT}/tests/*.dll ${ROOT}/tests/*.exe ${ROOT}/tests/*.netmodule
     ${ROOT}/managed/*.dll ${ROOT}/managed/*.exe ${ROOT}/managed/*.netmodule)
list(FILTER images EXCLUDE REGEX "/CMakeFiles/")
# Deliberately damaged images of other suites are not fixtures.
list(FILTER images EXCLUDE REGEX "([Hh]ostile|[Ii]nvalid|[Bb]roken|[Bb]ad)[^/]*$")
list(SORT images)
list(LENGTH images total)
if(total EQUAL 0)
  message(FATAL_ERROR "no fixtures found under ${ROOT}")
endif()
if(NOT DEFINED SHARDS)
  set(SHARDS 1)
  set(SHARD 0)
endif()
set(index 0)
set(count 0)
foreach(image IN LISTS images)
  math(EXPR place "${index} % ${SHARDS}")
  math(EXPR index "${index} + 1")
  if(NOT place EQUAL SHARD)
    continue()
  endif()
  execute_process(COMMAND ${METADUMP} --json ${image} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\"errors\": \\[\\]")
    message(FATAL_ERROR "metadump --json ${image} (exit ${rc}):\n${out}")
  endif()
  execute_process(COMMAND ${METADUMP} --lines --json ${image} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  string(REGEX REPLACE "\\.(dll|exe)$" ".pdb" pdb ${image})
  set(expected "\"pdb\": \"(sibling|embedded|none)\"")
  if(image MATCHES "Embedded[^/]*$")
    set(expected "\"pdb\": \"embedded\", \"lines\": \\[{")
  elseif(EXISTS ${pdb} AND NOT pdb STREQUAL image)
    set(expected "\"pdb\": \"sibling\", \"lines\": \\[{")
  endif()
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${expected}")
    message(FATAL_ERROR "metadump --lines --json ${image} (exit ${rc}):\n${out}")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
message(STATUS "metadump read ${count} of ${total} fixtures")
