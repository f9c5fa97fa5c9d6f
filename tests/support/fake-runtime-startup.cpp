// Stand-in for the part of runtime start-up that the assembly layer needs
// before the runtime's initialisation exists: at program start it creates the
// load contexts and the assembly list and installs the runtime's own search
// and load hooks, in the order start-up installs them. It also answers the
// profiler's assembly events (counted for tests).
#include <atomic>

#include "metadata/assembly.h"

extern "C" {

std::atomic<int> fake_profiler_assembly_events[4];

void vexa_profiler_raise_assembly_loading(VexaAssembly*) { fake_profiler_assembly_events[0]++; }
void vexa_profiler_raise_assembly_loaded(VexaAssembly*) { fake_profiler_assembly_events[1]++; }
void vexa_profiler_raise_assembly_unloading(VexaAssembly*) { fake_profiler_assembly_events[2]++; }
void vexa_profiler_raise_assembly_unloaded(VexaAssembly*) { fake_profiler_assembly_events[3]++; }
}

namespace {
struct RuntimeStartup {
  RuntimeStartup() {
    vexa_alcs_init();
    vexa_assemblies_init();
    vexa_install_assembly_search_hook_v2(vexa_domain_assembly_postload_search, nullptr, true, false);
    vexa_install_assembly_search_hook_v2(vexa_domain_assembly_search, nullptr, false, true);
    vexa_install_assembly_load_hook_v2(vexa_domain_fire_assembly_load, nullptr, false);
    vexa_install_assembly_preload_hook_v2(vexa_domain_assembly_preload, nullptr, true);
  }
} startup;
}  // namespace
