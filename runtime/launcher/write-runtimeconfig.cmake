# Writes the binary runtime configuration "runtimeconfig.bin": the property
# count, then per property the key's and the value's byte length, each
# followed by its UTF-8 bytes; every number an ECMA-335 compressed unsigned
# integer. Run as: cmake -DOUTPUT=file -DPROPERTIES="key=value;..." -P this.
# Keys and values are ASCII here and shorter than 128 bytes, so each number is
# one byte.

function(compressed_length text out)
  string(LENGTH "${text}" length)
  if(length GREATER 127 OR length EQUAL 0)
    message(FATAL_ERROR "runtimeconfig: '${text}' must have 1 to 127 bytes")
  endif()
  string(ASCII ${length} byte)
  set(${out} "${byte}" PARENT_SCOPE)
endfunction()

list(LENGTH PROPERTIES count)
if(count GREATER 127)
  message(FATAL_ERROR "runtimeconfig: at most 127 properties")
endif()
if(count EQUAL 0)
  # string(ASCII 0) cannot make a NUL byte; an empty file reads as no properties.
  file(WRITE ${OUTPUT} "")
  return()
endif()
string(ASCII ${count} blob)
foreach(property IN LISTS PROPERTIES)
  string(FIND "${property}" "=" eq)
  if(eq LESS 1)
    message(FATAL_ERROR "runtimeconfig: '${property}' is not key=value")
  endif()
  string(SUBSTRING "${property}" 0 ${eq} key)
  math(EXPR value_start "${eq} + 1")
  string(SUBSTRING "${property}" ${value_start} -1 value)
  compressed_length("${key}" key_length)
  compressed_length("${value}" value_length)
  string(APPEND blob "${key_length}${key}${value_length}${value}")
endforeach()
file(WRITE ${OUTPUT} "${blob}")
