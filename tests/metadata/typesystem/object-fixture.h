// Set-up of the object-model tests: the calling thread registered with the
// collector's fake client (which gives it a handle stack), and helpers that
// read the collector fake's logs.
#pragma once

#include "fake-sgen-client.h"
#include "utils/thread-info.h"

namespace obj_test {

// The calling thread's registry entry, attached once.
inline VexaThreadInfo* attach() {
  fake_sgen::attach_thread();
  return vexa_thread_info_current();
}

}  // namespace obj_test
