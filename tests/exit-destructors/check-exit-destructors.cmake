# The exit-destructor check:
#   cmake -DOBJDUMP=objdump -DCXXFILT=c++filt -DPROGRAMS=a;b -P check-exit-destructors.cmake
# The runtime is never shut down: when Main returns, the finaliser thread (and
# any thread Main did not join) may still be running managed code while the
# process exits. An object of static storage duration with a destructor is
# destroyed then, under that thread's feet. The check disassembles each
# program and fails, naming the function, for every call that registers such a
# destructor (__cxa_atexit); globals the runtime keeps are allocated once and
# never destroyed instead.
if(NOT OBJDUMP OR NOT CXXFILT OR NOT PROGRAMS)
  message(FATAL_ERROR "usage: cmake -DOBJDUMP=objdump -DCXXFILT=c++filt -DPROGRAMS=a;b -P check-exit-destructors.cmake")
endif()

set(failures "")
foreach(program IN LISTS PROGRAMS)
  if(NOT EXISTS ${program})
    message(FATAL_ERROR "no program ${program}")
  endif()
  # One line per call that registers an exit-time destructor: the mangled
  # name of the function that makes it. The C library's atexit (linked in
  # statically) and the call stub itself are how the registration is made,
  # not registrations.
  execute_process(
    COMMAND ${OBJDUMP} -d --no-show-raw-insn ${program}
    COMMAND awk "/^[0-9a-f]+ <.*>:$/ { name = substr($2, 2, length($2) - 3) } /(call|jmp).*__cxa_atexit/ && name != \"atexit\" && name !~ /^__cxa_atexit/ { print name }"
    COMMAND sort -u
    COMMAND ${CXXFILT}
    OUTPUT_VARIABLE callers RESULTS_VARIABLE results)
  foreach(result IN LISTS results)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot disassemble ${program}: ${results}")
    endif()
  endforeach()
  string(STRIP "${callers}" callers)
  if(callers)
    get_filename_component(name ${program} NAME)
    string(REPLACE "\n" ";" callers "${callers}")
    foreach(caller IN LISTS callers)
      string(APPEND failures "\n  ${name}: ${caller} registers a destructor that runs at process exit")
    endforeach()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "objects destroyed while other threads may still use them:${failures}\n"
                      "allocate the object once and never free it (T& x = *new T) instead")
endif()
message(STATUS "no exit-time destructors in ${PROGRAMS}")
