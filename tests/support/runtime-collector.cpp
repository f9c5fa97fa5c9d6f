// The runtime services' start-up hook that the collector's start-up calls,
// as a fake: the thread-callback start-up installs the registry hooks of
// fake-sgen-world.cpp (the wait-handle table is the thread services' own);
// finaliser registration goes to the collector. The collector starts before
// the start-up stand-in's load contexts, whose tables are roots.
#include "tests/support/runtime-collector.h"

#include <mutex>

#include "metadata/services/startup-services.h"
#include "sgen/sgen-public.h"
#include "tests/support/fake-sgen-client.h"
#include "tools/stand-ins/runtime-startup.h"
#include "utils/collector-services.h"

extern "C" {
void vexa_thread_callbacks_init(void) { fake_sgen::install_thread_hooks(); }
}

namespace runtime_collector {
VexaThreadInfo* attach_thread() {
  static std::once_flag once;
  std::call_once(once, [] {
    vexa_gc_base_init();
    vexa_stand_in_runtime_startup();
  });
  return vexa_thread_info_attach();
}
}  // namespace runtime_collector

// The runtime services' finaliser registration: the object goes to the
// collector's finalisation queues; its finaliser, when the collector finds it
// dead, is fake-sgen-world.cpp's runner.
extern "C" void vexa_object_register_finalizer(VexaObject* obj) {
  sgen_object_register_for_finalization((GCObject*)obj, (void*)&sgen_client_run_finalize);
}
