// Recording stand-in for task_set_exception_ports (see the header).
#include "platform/mach-exception-ports.h"

#include <mutex>

namespace {
// Held for both the write and the copy out, so a reader gets the arguments and count of one single
// call.
std::mutex lock;
VexaTaskExceptionPortsCall last;
}  // namespace

extern "C" kern_return_t task_set_exception_ports(task_t task, exception_mask_t mask, mach_port_t port,
                                                  exception_behavior_t behavior, int flavor) {
  std::lock_guard<std::mutex> guard(lock);
  // The new value is built from the old count before it is assigned: the first call stores 1.
  last = {last.calls + 1, task, mask, port, behavior, flavor};
  return KERN_SUCCESS;
}

extern "C" VexaTaskExceptionPortsCall vexa_task_exception_ports_last_call(void) {
  std::lock_guard<std::mutex> guard(lock);
  return last;
}
