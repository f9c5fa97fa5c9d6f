// The entry assembly's record: the first assembly whose entry point runs
// (start-up records it, first one wins), read by Assembly.GetEntryAssembly
// and the AOT id.
#include <atomic>

#include "metadata/services/startup-services.h"

namespace {
std::atomic<VexaAssembly*> entry_assembly{nullptr};
}  // namespace

extern "C" {

bool vexa_runtime_record_entry_assembly(VexaAssembly* assembly) {
  VexaAssembly* none = nullptr;
  return entry_assembly.compare_exchange_strong(none, assembly);
}

VexaAssembly* vexa_runtime_get_entry_assembly(void) { return entry_assembly.load(); }

}  // extern "C"
