// The whole runtime started in a test or benchmark process as the test host
// (tools/vexa-run) starts it, once per process, with the core library the
// build makes; and a scope in which the calling thread runs managed code.
#pragma once

#include <string>

#include "metadata/image/image.h"
#include "utils/suspend-policy.h"

namespace host_runtime {

// Starts the runtime (first call only) and opens the assembly at `path`;
// its image, or null when it cannot be opened. The calling thread is the
// runtime's main thread.
VexaImage* start_and_open(const std::string& corlib_dir, const std::string& path);

// Managed code runs in GC-unsafe mode; a thread outside it (any caller of
// the runtime) is in native code.
class ManagedScope {
 public:
  ManagedScope() : data_{this, "managed scope"}, cookie_(vexa_threads_enter_gc_unsafe_region_internal(&data_)) {}
  ~ManagedScope() { vexa_threads_exit_gc_unsafe_region_internal(cookie_, &data_); }
  ManagedScope(const ManagedScope&) = delete;
  ManagedScope& operator=(const ManagedScope&) = delete;

 private:
  VexaStackData data_;
  void* cookie_;
};

}  // namespace host_runtime
