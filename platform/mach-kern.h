// Stand-in for the basic Mach kernel types and return codes.
//
// The runtime was written against Mach ports, semaphores and thread calls; on
// Linux these are small emulations of our own (mach-semaphore.h,
// mach-thread.h). This header holds what they share: the return-code type and
// the codes the runtime tests, the port name type, and the task port.
// Port names of threads are kernel thread ids (see mach-thread.h); every other
// kind of port (task, clock) is a constant name that needs no release.
#pragma once

#include <stdint.h>

typedef int kern_return_t;
typedef unsigned int mach_port_t;
typedef mach_port_t mach_port_name_t;
typedef mach_port_t task_t;
typedef mach_port_t ipc_space_t;

#define KERN_SUCCESS 0
#define KERN_INVALID_ARGUMENT 4
#define KERN_FAILURE 5
#define KERN_ABORTED 14
#define KERN_TERMINATED 37
#define KERN_OPERATION_TIMED_OUT 49

#define MACH_PORT_NULL ((mach_port_t)0)

// Relative time of the Mach timed calls.
typedef struct {
  unsigned int tv_sec;
  int tv_nsec;
} mach_timespec_t;

extern "C" {
// The calling task's port: a constant name.
task_t mach_task_self(void);
// Releases one reference to a port name. Thread ports (mach_thread_self) are
// counted; any other name is accepted and ignored. Defined in mach-thread.cpp.
kern_return_t mach_port_deallocate(ipc_space_t task, mach_port_name_t name);
}
