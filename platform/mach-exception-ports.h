// Stand-in for the Mach task exception ports. On this host hardware faults
// always arrive as signals, so redirecting the ports away has nothing to do:
// the call succeeds and records its arguments, which tests read back.
#pragma once

#include "platform/mach-kern.h"

typedef unsigned int exception_mask_t;
typedef int exception_behavior_t;

#define EXC_MASK_BAD_ACCESS (1u << 1)
#define EXC_MASK_ARITHMETIC (1u << 3)
#define EXCEPTION_STATE_IDENTITY 3
#define x86_THREAD_STATE 7

typedef struct {
  int calls;
  task_t task;
  exception_mask_t mask;
  mach_port_t port;
  exception_behavior_t behavior;
  int flavor;
} VexaTaskExceptionPortsCall;

extern "C" {
kern_return_t task_set_exception_ports(task_t task, exception_mask_t mask, mach_port_t port,
                                       exception_behavior_t behavior, int flavor);
// The last call's arguments and the number of calls.
VexaTaskExceptionPortsCall vexa_task_exception_ports_last_call(void);
}
