# Runs one program under vexa-run and compares what it did with the
# expectations in its header lines:
#   // expect-exit: N        Main's result: the process exits with N mod 256 and
#                            the last line on standard error is "vexa-run: exit code N"
#   // expect-stdout: TEXT   the next line of standard output (repeatable; when
#                            present, standard output is exactly these lines)
#   // expect-stderr: TEXT   a line of standard error contains TEXT (repeatable)
#   // expect-signal: NAME   the process dies by that signal (SIGABRT, SIGSEGV, ...)
#   // options: OPTIONS      vexa-run's options before the program (e.g. --debug)
#   // env: NAME=VALUE       an environment variable of the run (repeatable; after the row's own)
# Without a source (ARGS given instead), the expectations come from the
# EXPECT_* variables, so that the host's own command-line cases use the same
# comparison; EXPECT_STDOUT_HAS (and EXPECT_STDOUT_HAS_1 ... _15 for more)
# asks for a line of standard output that contains the text, and EXPECT_TIMING for the --timing line on standard error
# (a JSON object with its five numeric fields).
#
# ROW_OPTIONS: vexa-run's options of the row (e.g. --interpreter), before the
# program's own.
#
# cmake -DVEXA_RUN=... [-DSOURCE=file.il] -DPROGRAM=... [-DARGS=a;b] [-DENV=K=V;...] [-DROW_OPTIONS=...] -P run-program.cmake

cmake_policy(SET CMP0007 NEW)
set(expect_exit "${EXPECT_EXIT}")
set(expect_stdout "${EXPECT_STDOUT}")
set(expect_stderr "${EXPECT_STDERR}")
set(expect_signal "${EXPECT_SIGNAL}")
set(have_stdout FALSE)
if(DEFINED EXPECT_STDOUT)
  set(have_stdout TRUE)
endif()
if(SOURCE)
  file(STRINGS ${SOURCE} header REGEX "^// (expect-|options:|env:)")
  foreach(line IN LISTS header)
    if(line MATCHES "^// expect-exit: (-?[0-9]+)$")
      set(expect_exit ${CMAKE_MATCH_1})
    elseif(line MATCHES "^// expect-stdout: ?(.*)$")
      list(APPEND expect_stdout "${CMAKE_MATCH_1}")
      set(have_stdout TRUE)
    elseif(line MATCHES "^// expect-stderr: (.*)$")
      list(APPEND expect_stderr "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^// expect-signal: (SIG[A-Z]+)$")
      set(expect_signal ${CMAKE_MATCH_1})
    elseif(line MATCHES "^// options: (.*)$")
      separate_arguments(host_options UNIX_COMMAND "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^// env: ([^=]+=.*)$")
      list(APPEND program_env "${CMAKE_MATCH_1}")
    else()
      message(FATAL_ERROR "${SOURCE}: unknown header line: ${line}")
    endif()
  endforeach()
endif()

set(command ${VEXA_RUN} ${ROW_OPTIONS} ${host_options})
if(PROGRAM)
  list(APPEND command ${PROGRAM})
endif()
list(APPEND command ${ARGS})
# Set here rather than through `cmake -E env`, which would report a child's
# death by a signal as a plain exit status of 1.
foreach(assignment IN LISTS ENV program_env)
  if(assignment MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endif()
endforeach()
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)

set(failures "")
# A signal: CMake reports the child's death as text ("Subprocess aborted",
# "Segmentation fault", ...), not as a number.
set(signal_words "SIGABRT=[Aa]bort" "SIGSEGV=Segmentation" "SIGBUS=Bus error" "SIGFPE=Floating point"
    "SIGILL=Illegal instruction" "SIGKILL=Killed" "SIGTRAP=Trace")
set(died_by "")
foreach(pair IN LISTS signal_words)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 word)
  if(NOT result MATCHES "^[0-9]+$" AND result MATCHES "${word}")
    set(died_by ${name})
  endif()
endforeach()
if(NOT died_by AND NOT result MATCHES "^[0-9]+$")
  set(died_by "${result}")
endif()

if(expect_signal)
  if(NOT died_by STREQUAL expect_signal)
    list(APPEND failures "expected death by ${expect_signal}, got: ${result}")
  endif()
elseif(died_by)
  list(APPEND failures "died: ${died_by}")
endif()

string(REGEX REPLACE "\n$" "" err_trimmed "${err}")
string(REGEX REPLACE ".*\n" "" last_err_line "${err_trimmed}")
if(NOT "${expect_exit}" STREQUAL "")
  math(EXPR expected_status "(${expect_exit}) & 255")
  if(NOT result STREQUAL expected_status)
    list(APPEND failures "expected exit status ${expected_status}, got ${result}")
  endif()
  if(SOURCE AND NOT last_err_line STREQUAL "vexa-run: exit code ${expect_exit}")
    list(APPEND failures "expected the last line on standard error to be 'vexa-run: exit code ${expect_exit}'")
  endif()
endif()

if(have_stdout)
  string(REPLACE "\n" ";" out_lines "${out}")
  if(out MATCHES "\n$")
    list(POP_BACK out_lines)
  endif()
  if(NOT "${out_lines}" STREQUAL "${expect_stdout}")
    list(APPEND failures "standard output differs: expected [${expect_stdout}], got [${out_lines}]")
  endif()
endif()

# Each text arrives as a variable of its own (EXPECT_STDOUT_HAS,
# EXPECT_STDOUT_HAS_1, ...): a text with an unbalanced bracket would swallow
# the list separators after it.
set(has_names EXPECT_STDOUT_HAS)
foreach(i RANGE 1 15)
  list(APPEND has_names EXPECT_STDOUT_HAS_${i})
endforeach()
foreach(name IN LISTS has_names)
  if(DEFINED ${name})
    string(FIND "${out}" "${${name}}" at)
    if(at EQUAL -1)
      list(APPEND failures "standard output lacks: ${${name}}")
    endif()
  endif()
endforeach()

if(EXPECT_TIMING)
  string(REGEX MATCH "(^|\n)(\\{[^\n]*\\})\n" timing_line "${err}")
  set(json "${CMAKE_MATCH_2}")
  if(NOT json)
    list(APPEND failures "no timing line on standard error")
  else()
    foreach(field startup_ms exec_ms max_rss_kib compiled_methods jit_ms)
      string(JSON value ERROR_VARIABLE json_error GET "${json}" ${field})
      string(JSON type ERROR_VARIABLE json_error TYPE "${json}" ${field})
      if(json_error OR NOT type STREQUAL "NUMBER")
        list(APPEND failures "timing line lacks the number ${field}: ${json}")
      endif()
    endforeach()
  endif()
endif()

foreach(text IN LISTS expect_stderr)
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    list(APPEND failures "standard error lacks: ${text}")
  endif()
endforeach()

if(failures)
  string(REPLACE ";" "\n  " listed "${failures}")
  message(FATAL_ERROR "${command}\n  ${listed}\n--- stdout ---\n${out}--- stderr ---\n${err}")
endif()
