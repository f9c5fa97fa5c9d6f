// Single-stepping generated code to see what a thread stopped at any of its
// instructions would show the conservative stack scan: with the trap flag
// set, every instruction traps; while the instruction pointer is inside the
// watched code and its completion byte is still 0, each step checks whether
// the watched value is in a general register or on the stack from the red
// zone up. A step where it is not, after it was once seen, is counted.
#pragma once

#include <signal.h>
#include <stdint.h>

namespace step_watch {

struct ValueWatch {
  const uint8_t* code_start;
  const uint8_t* code_end;
  const volatile uint8_t* done;  // non-zero once the code has done what needs the value
  uintptr_t value;
  bool entered = false;
  bool seen = false;
  int invisible_steps = 0;
};

// Watches `w` for its lifetime (the SIGTRAP handler before it is restored).
class Stepper {
 public:
  explicit Stepper(ValueWatch* w);
  ~Stepper();

 private:
  struct sigaction saved_ {};
};

}  // namespace step_watch

// Sets the trap flag: from the next instruction on, every instruction traps
// until the watched code has returned (the handler then clears the flag).
#define STEP_WATCH_SET_TRAP_FLAG() __asm__ volatile("pushfq\n\torq $0x100, (%%rsp)\n\tpopfq" ::: "memory", "cc")
