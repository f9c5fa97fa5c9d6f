// Stand-in for the start-up calls of the runtime services that are not
// built yet (metadata/services/startup-services.h): the entry assembly's
// record, the apartment state and the set-up of a thread that entered from
// native code. The runtime's thread-local keys (metadata/threads/runtime-tls.cpp),
// the main thread's Thread object and the thread registry's hooks are the
// thread services' own. Each definition goes when its owner lands.
#include "metadata/services/startup-services.h"

namespace {
VexaAssembly* entry_assembly;
}  // namespace

extern "C" {
void vexa_runtime_ensure_entry_assembly(VexaAssembly* assembly) {
  if (!entry_assembly) entry_assembly = assembly;
}
void vexa_thread_set_apartment_state(uint8_t) {}
void vexa_thread_init_apartment_state(void) {}
void vexa_thread_init_from_native(void) {}
}
